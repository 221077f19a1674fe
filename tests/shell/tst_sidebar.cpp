/*
 * Changes the phase, link, saves and section of a store and checks that a sidebar already built on
 * it follows, reading it much as a user would: by the texts on show, the dots and, once, the
 * painted pixels. The last test takes the whole root view and checks how the welcome and the
 * approval alert lie over the page. Each test has a fixture and store of its own.
 */
#include "StoreFixture.h"
#include "design/SB.h"
#include "design/components/ClampedText.h"
#include "design/components/StatusDot.h"
#include "shell/FadeLayer.h"
#include "shell/RootView.h"
#include "shell/Sidebar.h"
#include "shell/SidebarItem.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

LiveState state(Phase phase, bool armed, double battery = 92)
{
    LiveState s = LiveState::initial();
    s.phase = phase;
    s.armed = armed;
    s.drone.battery = battery;
    return s;
}

// Asks for visibility relative to root, so it also works on a sidebar that was never shown: it is
// true when the label would appear if root did. Both kinds of text widget are searched, as a line
// may sit in either.
bool showsText(const QWidget &root, const QString &text)
{
    for (const QLabel *label : root.findChildren<QLabel *>()) {
        if (label->text() == text && label->isVisibleTo(&root))
            return true;
    }
    for (const ClampedText *clamped : root.findChildren<ClampedText *>()) {
        if (clamped->text() == text && clamped->isVisibleTo(&root))
            return true;
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(LiveState)

class SidebarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theStatusBlockFollowsThePhase_data();
    void theStatusBlockFollowsThePhase();
    void aFailedLinkTurnsTheLinkDotRed();
    void aSaveThatFailsIsToldUntilOneSucceeds();
    void rowsSelectTheirSectionAndTheLiveRowShowsAFlight();
    void theApprovalAndWelcomeLayersCoverThePage();
};

void SidebarTest::theStatusBlockFollowsThePhase_data()
{
    QTest::addColumn<LiveState>("live");
    QTest::addColumn<QColor>("dot");
    QTest::addColumn<bool>("pulsing");
    QTest::addColumn<QString>("phaseLine");
    QTest::addColumn<QString>("armedLine");
    QTest::newRow("docked, disarmed")
        << state(Phase::docked, false) << SB::muted << false << u"Docked"_s << u"Disarmed"_s;
    // The battery is shown as a whole number, and 87.5 rounds up to 88.
    QTest::newRow("docked, armed, 87.5%") << state(Phase::docked, true, 87.5) << SB::dTeal << false
                                          << u"Docked"_s << u"Armed \u00b7 88% battery"_s;
    QTest::newRow("waiting") << state(Phase::awaitingApproval, true) << SB::lilac << true
                             << u"Waiting for you"_s << u"Armed \u00b7 92% battery"_s;
    QTest::newRow("following") << state(Phase::following, true) << SB::softBlue << true
                               << u"Following"_s << u"Armed \u00b7 92% battery"_s;
    // A battery that isn't a number must come out as a dash, while the phase line and the dot stay
    // as they are in flight.
    QTest::newRow("battery unknown")
        << state(Phase::following, true, std::numeric_limits<double>::quiet_NaN()) << SB::softBlue
        << true << u"Following"_s << u"Armed \u00b7 \u2014% battery"_s;
}

void SidebarTest::theStatusBlockFollowsThePhase()
{
    QFETCH(LiveState, live);
    QFETCH(QColor, dot);
    QFETCH(bool, pulsing);
    QFETCH(QString, phaseLine);
    QFETCH(QString, armedLine);
    StoreFixture f;
    AppStore &store = f.makeStore();
    Sidebar sidebar(store, nullptr);
    store.setState(live);
    QCOMPARE(Sidebar::phaseColor(live), dot);
    QVERIFY(showsText(sidebar, phaseLine));
    QVERIFY(showsText(sidebar, armedLine));
    const QList<StatusDot *> dots = sidebar.findChildren<StatusDot *>();
    const bool anyPulsing = std::any_of(dots.begin(), dots.end(), [&](StatusDot *d) {
        // The dots inside sidebar rows are left out. The Live row has a flight dot that pulses
        // during a flight, and it would hide a status dot that failed to.
        return d->isPulsing() && !qobject_cast<SidebarItem *>(d->parentWidget());
    });
    QCOMPARE(anyPulsing, pulsing);
}

void SidebarTest::aFailedLinkTurnsTheLinkDotRed()
{
    StoreFixture f;
    f.pairWithAServerNowhere();
    AppStore &store = f.makeStore();
    Sidebar sidebar(store, nullptr);
    // The sidebar is never shown here, so it needs a size of its own before it can be painted for
    // the pixel check.
    sidebar.resize(232, 800);
    QVERIFY(showsText(sidebar, u"Demo mode"_s));
    Settings linked = store.settings();
    linked.host = u"no host"_s;
    store.setSettings(linked);
    store.applyLinkMode(true);
    QVERIFY(showsText(sidebar, u"Connecting\u2026"_s));
    f.tickAfter(0.5);
    QVERIFY(store.linkStatus().kind() == LinkStatus::Kind::failed);
    QVERIFY(showsText(sidebar, store.linkStatus().text()));

    const QImage image = sidebar.grab().toImage();
    bool red = false;
    // Searches the bottom left corner, where the link dot sits: in an image 800 high, rows 740 to
    // 799 and columns 0 to 39. One pixel of exactly the alert colour is enough, so the blended rim
    // of the dot doesn't matter.
    for (int y = image.height() - 60; y < image.height() && !red; ++y) {
        for (int x = 0; x < 40 && !red; ++x)
            red = image.pixelColor(x, y) == SB::alert;
    }
    QVERIFY(red);
}

void SidebarTest::aSaveThatFailsIsToldUntilOneSucceeds()
{
    StoreFixture f;
    // A file where the data folder should be: no save can succeed.
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QVERIFY(QDir().mkpath(home));
    QFile blocker(home + u"/Corvane"_s);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AppStore &store = f.makeStore();
    Sidebar sidebar(store, nullptr);
    // isVisible() is true only if the parents are shown as well, so the checks on the line need a
    // sidebar on screen.
    sidebar.show();
    store.waitForSaves();

    const auto *line = sidebar.findChild<QLabel *>(u"saveProblem"_s);
    QVERIFY(line);
    // The part after the dash is the system's own text for a path that runs through a plain file.
    const QString text = u"Couldn't save your history \u2014 Not a directory"_s;
    QTRY_COMPARE(line->text(), text);
    QVERIFY(line->isVisible());
    QCOMPARE(line->palette().color(QPalette::WindowText), SB::caution);

    // With the blocking file gone the data folder can be made. Clearing the demo history then
    // causes a new save, and its success has to take the message away.
    QVERIFY(QFile::remove(home + u"/Corvane"_s));
    store.clearDemoHistory();
    store.waitForSaves();
    QTRY_VERIFY(!line->isVisible());
    QVERIFY(!showsText(sidebar, text));
}

void SidebarTest::rowsSelectTheirSectionAndTheLiveRowShowsAFlight()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    Sidebar sidebar(store, nullptr);
    sidebar.show();
    SidebarItem *live = nullptr;
    for (SidebarItem *item : sidebar.findChildren<SidebarItem *>()) {
        if (item->section() == Section::live)
            live = item;
    }
    QVERIFY(live);
    // Clicks near the corner of the row and away from its label, as the whole row has to react.
    QTest::mouseClick(live, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(store.section(), Section::live);
    QVERIFY(live->isSelected());
    QCOMPARE(live->height(), SidebarItem::rowHeight);

    StatusDot *flightDot = live->findChild<StatusDot *>();
    QVERIFY(flightDot && !flightDot->isVisible());
    // The dot appears with the flight and, as the last check shows, stays when another section is
    // selected, so a flight can be seen from any page.
    store.setState(state(Phase::following, true));
    QVERIFY(flightDot->isVisible() && flightDot->isPulsing());
    store.setSection(Section::overview);
    QVERIFY(flightDot->isVisible());
}

void SidebarTest::theApprovalAndWelcomeLayersCoverThePage()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    store.setShowWelcome(true);
    RootView root(store, nullptr);
    root.resize(1360, 860);
    root.show();
    QTRY_VERIFY(root.welcomeLayer()->isVisible());
    QCOMPARE(root.welcomeLayer()->geometry(), root.rect());
    // Nothing the welcome covers is made before it goes.
    QVERIFY(root.findChildren<Sidebar *>().isEmpty());

    store.simulate(Scenario::driveway);
    QTRY_VERIFY(root.approvalLayer()->isVisible());
    // The welcome stays on top of the approval alert.
    const QList<QObject *> order = root.children();
    // Qt paints sibling widgets in the order of the parent's children, the later ones on top, so
    // the higher index means the welcome covers the alert.
    QVERIFY(order.indexOf(root.welcomeLayer()) > order.indexOf(root.approvalLayer()));

    store.setShowWelcome(false);
    store.send(Command::ignore);
    // The layers may take a while to go, so both ends are waited for. Only then must there be a
    // sidebar, and just one.
    QTRY_VERIFY(!root.welcomeLayer()->isVisible());
    QTRY_VERIFY(!root.approvalLayer()->isVisible());
    QCOMPARE(root.findChildren<Sidebar *>().size(), 1);
    QVERIFY(root.findChild<Sidebar *>()->isVisible());
}

QTEST_MAIN(SidebarTest)
#include "tst_sidebar.moc"
