/*
 * Puts a live page on a store of its own and gives tests ways to feed it and read it. A state is
 * set directly, polled from a scripted server, or produced by the simulator as runUntil() ticks.
 * The page and the missions take their time from the fixture's clock, so flight times do not
 * depend on how long a test really takes.
 */
#include "LiveRig.h"

#include "TestPairing.h"

#include "design/components/Metric.h"
#include "design/components/SBButton.h"
#include "model/JsonCoding.h"

#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixed, since tests check where things stand on the page.
constexpr QSize viewSize{1200, 900};
// Seconds of the fixture's clock, not of real waiting.
constexpr double maxRunSeconds = 60;

} // namespace

LiveRig::LiveRig()
    : m_server(std::make_unique<ScriptedHttpServer>())
{
    // Paired with the server from the start, so a state can come from it whenever a test asks.
    m_fixture.pairWith(pairingWith(m_server->certificate()));
    // Comes after the pairing, so the store starts out paired, and before the view, which is built
    // on it.
    m_fixture.makeStore();
    m_view = std::make_unique<LiveView>(
        m_fixture.store(), [this] { return m_fixture.now; }, nullptr);
    m_view->resize(viewSize);
    m_view->show();
    if (!QTest::qWaitForWindowExposed(m_view.get()))
        qWarning("the live page was never exposed");
}

void LiveRig::showFromServer(const LiveState &state)
{
    if (!store().settings().linkMode) {
        Settings linked = store().settings();
        linked.host = m_server->host();
        linked.port = m_server->port();
        store().setSettings(linked);
        store().applyLinkMode(true);
    }
    ScriptedHttpServer::Answer answer;
    answer.body = Json::encode(state, JsonForm::wire);
    m_server->setAnswer(answer);
    const int polls = m_server->requests().size();
    // A new request shows that the server was asked after the answer was set. Each round moves the
    // clock 0.05 s and gives the event loop 5 ms, for at most 200 rounds.
    for (int tick = 0; tick < 200 && m_server->requests().size() == polls; ++tick) {
        m_fixture.tickAfter(0.05);
        QTest::qWait(5);
    }
    QTRY_VERIFY(store().picture().kind() == LivePicture::Kind::live && store().state() == state);
}

LiveState LiveRig::mission(Phase phase) const
{
    LiveState state = LiveState::initial();
    state.phase = phase;
    if (phase == Phase::docked)
        return state;
    state.missionId = u"M-4211"_s;
    state.missionStart = m_fixture.now.addSecs(-65);
    if (phase == Phase::awaitingApproval)
        state.approvalDeadline = m_fixture.now.addSecs(30);
    state.visitor = Visitor{P{50, 50}, u"Unknown person"_s, 0.876, u"driveway"_s, true, {}};
    if (airborne(phase)) {
        state.drone.pos = P{60, 60};
        state.drone.altitude = 15;
        state.drone.speed = 4.2;
    }
    return state;
}

QString LiveRig::figure(const QString &name) const
{
    const Metric *shown = metric(name);
    // A wrong name gives a text that fails the comparison and says which figure was missing.
    return shown ? shown->accessibleName() : u"(no figure %1)"_s.arg(name);
}

Metric *LiveRig::metric(const QString &name) const
{
    return find<Metric>(name);
}

QList<QString> LiveRig::visibleButtons() const
{
    QList<SBButton *> buttons;
    for (SBButton *button : m_view->findChildren<SBButton *>()) {
        if (button->isVisibleTo(m_view.get()))
            buttons.append(button);
    }
    // findChildren() follows the object tree, which need not match the layout.
    std::sort(buttons.begin(), buttons.end(), [this](const SBButton *a, const SBButton *b) {
        return a->mapTo(m_view.get(), QPoint()).y() < b->mapTo(m_view.get(), QPoint()).y();
    });
    QList<QString> texts;
    for (const SBButton *button : buttons)
        texts.append(button->isEnabled() ? button->text() : button->text() + u" (disabled)"_s);
    return texts;
}

bool LiveRig::runUntil(Phase phase)
{
    for (double t = 0; t < maxRunSeconds && store().state().phase != phase; t += 0.05)
        m_fixture.tickAfter(0.05);
    return store().state().phase == phase;
}
