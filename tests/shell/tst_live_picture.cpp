/*
 * Puts the main window in linked mode and reads back what its overview, live page and sidebar say
 * as the connection fails, works, breaks and returns. One case links to a port where nothing
 * listens; the other runs a server process, stops it and starts it again on the same port and data
 * folder. Each case sets up its own pairing, so the order is fixture, pairing, store, window and
 * only then link mode. Waiting goes through a loop that moves the store's clock while real events
 * are handled, since the connection needs both.
 */
#include "ServerProcess.h"
#include "TestPairing.h"
#include "StoreFixture.h"
#include "design/LocaleFormat.h"
#include "design/SBFont.h"
#include "design/components/ClampedText.h"
#include "design/components/Dimming.h"
#include "design/components/Eyebrow.h"
#include "design/components/Headline.h"
#include "design/components/Metric.h"
#include "design/components/Page.h"
#include "design/components/Paragraph.h"
#include "screens/overview/ActiveBanner.h"
#include "screens/overview/OverviewView.h"
#include "screens/overview/StatusFigure.h"
#include "screens/overview/StatusStrip.h"
#include "screens/sitemap/SiteMap.h"
#include "shell/MainWindow.h"
#include "shell/RootView.h"
#include "shell/Sidebar.h"

#include <QLabel>
#include <QLocale>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using Figure = StatusStrip::Figure;
// The figures that depend on the picture: dashes before the first state, dimmed once it is stale.
// Approval is left out, and the second case checks that it is not dimmed.
constexpr std::array liveFigures{Figure::drone, Figure::cameras, Figure::wind};
// These are object names that findChild() looks up on the live page. The result is used without a
// null check, so a name that no Metric bears would crash the test.
const QStringList telemetry{u"height"_s,  u"speed"_s, u"toVisitor"_s,  u"fromPad"_s,
                            u"battery"_s, u"wind"_s,  u"flightTime"_s, u"signal"_s};

// Listening without naming a port lets the system pick a free one. The number is read while the
// server still listens, and the server closes as it goes out of scope, so a connection to that
// port is refused.
quint16 closedPort()
{
    QTcpServer gone;
    gone.listen(QHostAddress::LocalHost);
    return gone.serverPort();
}

QStringList texts(const QWidget &root)
{
    QStringList found;
    for (const QLabel *label : root.findChildren<QLabel *>()) {
        // isVisibleTo() asks whether the label would show if `root` did. Labels hidden inside
        // `root` are skipped, while it doesn't matter whether `root` itself is on screen.
        if (label->isVisibleTo(&root))
            found << label->text();
    }
    for (const ClampedText *clamped : root.findChildren<ClampedText *>()) {
        if (clamped->isVisibleTo(&root))
            found << clamped->text();
    }
    return found;
}

} // namespace

// What the window shows in linked mode of a picture that is not the grounds now: before the
// first state from a server (one that refuses, here), and after states stop coming from the
// real corvane-server, until they come again.
class LivePictureTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void beforeTheFirstStateNothingIsClaimed();
    void afterTheLastStateEverythingSaysWhenItWasSeenUntilStatesComeAgain();

private:
    // A store paired as given, its welcome already seen.
    void makeStore(const Pairing &pairing);
    void makeWindow(quint16 port);
    bool tickUntil(const std::function<bool()> &done, double limitSeconds = 10);

    AppStore &store() { return m_fixture->store(); }
    RootView &root() { return *static_cast<RootView *>(m_window->centralWidget()); }
    OverviewView &overview()
    {
        return *qobject_cast<OverviewView *>(root().page(Section::overview));
    }
    QWidget &live() { return *root().page(Section::live); }
    QString overviewHeadline()
    {
        // The headline is read by its accessible name, so these checks also cover what a screen
        // reader is given.
        return overview().page()->findChild<Headline *>()->accessibleName();
    }
    QString overviewLede() { return overview().page()->findChild<Paragraph *>()->text(); }
    QString liveHeadline()
    {
        return live().findChild<Headline *>(u"liveHeadline"_s)->accessibleName();
    }
    const StatusFigure *figure(Figure which) { return overview().statusStrip()->figure(which); }

    // Declared before the window, which uses the fixture's store, so that the window is destroyed
    // first.
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<MainWindow> m_window;
};

void LivePictureTest::initTestCase()
{
    // The expected texts are in English and the times are formatted by locale, so the default is
    // fixed to keep the computer's own language out of the results.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SBFont::registerBundled();
}

void LivePictureTest::init()
{
    m_fixture = std::make_unique<StoreFixture>();
}

void LivePictureTest::makeStore(const Pairing &pairing)
{
    // The pairing is given to the fixture before the store is made. The second case uses this
    // helper; the first has the fixture make a pairing of its own and repeats the other steps.
    m_fixture->pairWith(pairing);
    m_fixture->makeStore();
    store().setShowWelcome(false);
}

void LivePictureTest::cleanup()
{
    m_window.reset();
    m_fixture.reset();
}

void LivePictureTest::makeWindow(quint16 port)
{
    // Needs a store already made. Host and port are set here while link mode is still off, so
    // applyLinkMode(true) finds the address in place.
    Settings linked = store().settings();
    linked.host = u"127.0.0.1"_s;
    linked.port = port;
    store().setSettings(linked);
    m_window = std::make_unique<MainWindow>(store());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Both pages made, the live one put away behind the overview.
    root().page(Section::live);
}

bool LivePictureTest::tickUntil(const std::function<bool()> &done, double limitSeconds)
{
    // The default limit of 10 seconds is store time: about 200 ticks of 0.05. Each tick also waits
    // 2 ms of real time with the event loop running, so that sockets are served. The condition is
    // tried before every tick and once more after the last.
    for (double t = 0; t < limitSeconds; t += 0.05) {
        if (done())
            return true;
        m_fixture->tickAfter(0.05);
        QTest::qWait(2);
    }
    return done();
}

void LivePictureTest::beforeTheFirstStateNothingIsClaimed()
{
    const quint16 port = closedPort();
    m_fixture->pairWithAServerNowhere();
    m_fixture->makeStore();
    store().setShowWelcome(false);
    makeWindow(port);
    // An alert of the built-in simulator, left on screen when the user links.
    store().simulate(Scenario::driveway);
    // One tick brings the alert's layer up. It has to be seen first, or finding it hidden after
    // linking would prove nothing.
    m_fixture->tickAfter(0.05);
    QVERIFY(root().approvalLayer()->isShown());
    store().applyLinkMode(true);
    QVERIFY(tickUntil([&] { return store().linkStatus().kind() == LinkStatus::Kind::failed; }));
    // The alert is still open in the store, so the layer is hidden because of the link and not
    // because the alert has ended.
    QCOMPARE(store().state().phase, Phase::awaitingApproval);

    QVERIFY(!root().approvalLayer()->isShown());
    QCOMPARE(overviewHeadline(), u"Not connected to corvane."_s);
    // A plain %1 writes the port without group separators even under the US locale: 40000, not
    // 40,000.
    QCOMPARE(overviewLede(),
             u"Corvane can't reach 127.0.0.1:%1 \u2014 Connection refused. Check "
             u"that the server is on and this computer is on the same network."_s.arg(port));
    for (const Figure which : liveFigures)
        QCOMPARE(figure(which)->value(), u"\u2014"_s);
    QCOMPARE(overview().mapTitle()->text(), u"No live picture yet"_s);
    QVERIFY(overview().siteMap()->planOnly());
    QVERIFY(overview().banner()->isHidden());

    // The live page was made earlier and stayed behind the overview while the link failed. This
    // checks that it has the news although it was not in front.
    store().setSection(Section::live);
    QCoreApplication::processEvents();
    QCOMPARE(liveHeadline(), u"Not connected to corvane."_s);
    for (const QString &name : telemetry)
        QCOMPARE(live().findChild<Metric *>(name)->value(), u"\u2014"_s);
    QVERIFY(live().findChild<SiteMap *>()->planOnly());

    const Sidebar *sidebar = root().findChild<Sidebar *>();
    const QStringList said = texts(*sidebar);
    QVERIFY2(said.contains(u"Not connected"_s), qPrintable(said.join(u" | "_s)));
    QVERIFY(said.contains(u"No live picture yet"_s));
    QVERIFY(!said.contains(u"Waiting for you"_s));
    // The reason wraps under the link's dot instead of being cut on one line.
    const ClampedText *link = sidebar->findChild<ClampedText *>();
    QCOMPARE(link->text(), store().linkStatus().text());
    QCOMPARE(link->shownLines().size(), 2);
    // Joining the lines with spaces and collapsing the white space undoes the wrapping, so the
    // texts match only if no word was cut or replaced by an ellipsis.
    QCOMPARE(link->shownLines().join(u' ').simplified(), link->text().simplified());
}

void LivePictureTest::afterTheLastStateEverythingSaysWhenItWasSeenUntilStatesComeAgain()
{
    // One data folder for the server and its restart: the same identity, the same pairing.
    QTemporaryDir data;
    const QStringList kept{u"--data"_s, data.path()};
    auto server = std::make_unique<ServerProcess>(kept);
    QVERIFY2(server->failure().isEmpty(), qPrintable(server->failure()));
    // The port is kept for the restart: the store goes on using this address, so the second server
    // has to listen on the same one.
    const quint16 port = server->port();
    makeStore(pairingWith(server->certificate(), server->token()));
    makeWindow(port);
    store().applyLinkMode(true);
    QVERIFY(tickUntil([&] { return store().picture().kind() == LivePicture::Kind::live; }));
    QCOMPARE(overviewHeadline(), u"Your grounds are watched."_s);
    QCOMPARE(overview().mapTitle()->text(), u"Your grounds, live"_s);
    QVERIFY(!overview().siteMap()->planOnly());

    // Destroying the process object takes the server away, with no word to the store. The picture
    // has to turn stale by itself as ticks go by without states.
    server.reset();
    QVERIFY(tickUntil([&] { return store().picture().kind() == LivePicture::Kind::stale; }));
    // Read once the picture is stale, and then expected in the same form in both headlines, the
    // map title and the sidebar.
    const QString seen = LocaleFormat::shortTime(store().picture().lastSeen());
    QCOMPARE(overviewHeadline(), u"Last seen %1 \u2014 not connected."_s.arg(seen));
    QCOMPARE(overview().mapTitle()->text(), u"Your grounds, last seen %1"_s.arg(seen));
    for (const Figure which : liveFigures) {
        QVERIFY(Dimming::isDimmed(figure(which)));
        // A stale figure keeps its last value and is only dimmed, unlike the dash shown when there
        // has never been a state.
        QVERIFY(figure(which)->value() != u"\u2014"_s);
    }
    QVERIFY(!Dimming::isDimmed(figure(Figure::approval)));
    QVERIFY(!overview().siteMap()->planOnly());
    store().setSection(Section::live);
    QCoreApplication::processEvents();
    QCOMPARE(liveHeadline(), u"Last seen %1 \u2014 not connected."_s.arg(seen));
    // The dimming sits on the widget around the metrics, not on the metric itself, so the parent
    // is the one to ask.
    QVERIFY(Dimming::isDimmed(live().findChild<Metric *>(u"battery"_s)->parentWidget()));
    QVERIFY(texts(*root().findChild<Sidebar *>()).contains(u"Last seen "_s + seen));

    server = std::make_unique<ServerProcess>(kept + QStringList{u"--port"_s, QString::number(port)});
    QVERIFY2(server->failure().isEmpty(), qPrintable(server->failure()));
    // Nothing here links again: the store has to find the returned server by itself while it is
    // ticked.
    QVERIFY(tickUntil([&] { return store().picture().kind() == LivePicture::Kind::live; }));
    // The live page is still in front, so it is checked first; the overview follows after the
    // switch back and must have dropped its "last seen" wording and dimming too.
    QCOMPARE(liveHeadline(), u"The drone is on its pad."_s);
    QVERIFY(!Dimming::isDimmed(live().findChild<Metric *>(u"battery"_s)->parentWidget()));
    store().setSection(Section::overview);
    QCoreApplication::processEvents();
    QCOMPARE(overviewHeadline(), u"Your grounds are watched."_s);
    QCOMPARE(overview().mapTitle()->text(), u"Your grounds, live"_s);
    for (const Figure which : liveFigures)
        QVERIFY(!Dimming::isDimmed(figure(which)));
}

QTEST_MAIN(LivePictureTest)
#include "tst_live_picture.moc"
