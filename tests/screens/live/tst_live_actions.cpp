/*
 * Clicks the live page's buttons and checks that the store's phase and the page itself follow. The
 * hold, return and land tests start from fly(), which takes a simulated visitor through approval
 * to a drone under way. Landing asks through a message box, so those tests check the phase both
 * before and after an answer. Flight time is tested without the simulator, by moving the fixture's
 * clock.
 */
#include "LiveRig.h"
#include "design/SBFont.h"
#include "design/components/Metric.h"
#include "design/components/SBButton.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(Phase)

namespace {

// Finds a button by its exact text and gives null if there is none, so callers check before they
// use it.
QAbstractButton *buttonLabelled(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

class LiveActionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void simulateAVisitorStartsAnAlert();
    void holdAndResumeReachTheDrone();
    void returnHomeSendsTheDroneHome();
    void landAsksFirstAndOnlyLandNowLands_data();
    void landAsksFirstAndOnlyLandNowLands();
    void theQuestionGoesAwayOnceTheDroneIsComingDown();
    void theFlightTimeCountsOnItsOwn();

private:
    // A demo flight up and on its way to the visitor.
    void fly();
    SBButton *button(const QString &name) { return m_rig->find<SBButton>(name); }
    // Looks the box up afresh on each call, so a null result shows that it is gone and no stale
    // pointer is kept.
    QMessageBox *confirmation() { return m_rig->find<QMessageBox>(u"landConfirmation"_s); }

    std::unique_ptr<LiveRig> m_rig;
};

void LiveActionsTest::initTestCase()
{
    SBFont::registerBundled();
}

void LiveActionsTest::init()
{
    m_rig = std::make_unique<LiveRig>();
}

void LiveActionsTest::cleanup()
{
    m_rig.reset();
}

void LiveActionsTest::fly()
{
    m_rig->store().simulate(Scenario::driveway);
    m_rig->store().send(Command::approve);
    // Approval only starts the launch; the simulator has to be stepped on until the drone is en
    // route.
    QVERIFY(m_rig->runUntil(Phase::enRoute));
}

void LiveActionsTest::simulateAVisitorStartsAnAlert()
{
    QTest::mouseClick(button(u"simulateButton"_s), Qt::LeftButton);
    QCOMPARE(m_rig->store().state().phase, Phase::awaitingApproval);
    QVERIFY(!button(u"simulateButton"_s)->isVisibleTo(&m_rig->view()));
}

void LiveActionsTest::holdAndResumeReachTheDrone()
{
    fly();
    SBButton *hold = button(u"holdButton"_s);
    QCOMPARE(hold->text(), u"Hold position"_s);
    QTest::mouseClick(hold, Qt::LeftButton);
    QCOMPARE(m_rig->store().state().phase, Phase::holding);

    // One button does both jobs, so the same pointer serves for the second click. Resuming leads
    // back to en route, as the drone had not reached the visitor when it was held.
    QCOMPARE(hold->text(), u"Resume following"_s);
    QVERIFY(hold->isEnabled());
    QTest::mouseClick(hold, Qt::LeftButton);
    QCOMPARE(m_rig->store().state().phase, Phase::enRoute);
}

void LiveActionsTest::returnHomeSendsTheDroneHome()
{
    fly();
    QTest::mouseClick(button(u"returnHomeButton"_s), Qt::LeftButton);
    QCOMPARE(m_rig->store().state().phase, Phase::returning);
    QVERIFY(!button(u"returnHomeButton"_s)->isEnabled());
}

void LiveActionsTest::landAsksFirstAndOnlyLandNowLands_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("lands");
    QTest::newRow("land now") << u"Land now"_s << true;
    QTest::newRow("cancel") << u"Cancel"_s << false;
}

void LiveActionsTest::landAsksFirstAndOnlyLandNowLands()
{
    QFETCH(QString, answer);
    QFETCH(bool, lands);
    fly();

    QTest::mouseClick(button(u"landButton"_s), Qt::LeftButton);
    QMessageBox *box = confirmation();
    QVERIFY(box);
    // The first click only asks; the phase must not change before an answer.
    QCOMPARE(m_rig->store().state().phase, Phase::enRoute);
    QCOMPARE(box->text(), u"Land the drone where it is now?"_s);
    QCOMPARE(box->informativeText(),
             u"It will come down on the spot, not on its pad. Use this only if something is "
             u"wrong."_s);
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QCOMPARE(box->buttons().size(), 2);
    QAbstractButton *land = buttonLabelled(box, u"Land now"_s);
    QVERIFY(land);
    QCOMPARE(box->buttonRole(land), QMessageBox::DestructiveRole);
    // The default button is the one Enter presses, so a stray key must not land the drone.
    QVERIFY(box->defaultButton() != land);

    // The question does not stop the page: the flight goes on under it.
    const QString distance = m_rig->metric(u"fromPad"_s)->value();
    m_rig->fixture().run(1);
    QVERIFY(confirmation());
    QVERIFY(m_rig->metric(u"fromPad"_s)->value() != distance);

    // Qt supplies the text of Cancel, which can vary with platform and language, so that button is
    // found by its standard role instead.
    QAbstractButton *choice =
        answer == u"Cancel"_s ? box->button(QMessageBox::Cancel) : buttonLabelled(box, answer);
    choice->click();
    QCOMPARE(m_rig->store().state().phase == Phase::landing, lands);
    // The box may need a turn of the event loop to go away, hence the retry.
    QTRY_VERIFY(!confirmation());
}

void LiveActionsTest::theQuestionGoesAwayOnceTheDroneIsComingDown()
{
    fly();
    QTest::mouseClick(button(u"landButton"_s), Qt::LeftButton);
    QVERIFY(confirmation());
    // The spy is attached before the command, because the box finishes while send() is still
    // running. Rejected means that closing it this way does not count as a yes.
    QSignalSpy finished(confirmation(), &QDialog::finished);

    m_rig->store().send(Command::land); // from the menu, say
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QTRY_VERIFY(!confirmation());
    QVERIFY(!button(u"landButton"_s)->isEnabled());
}

void LiveActionsTest::theFlightTimeCountsOnItsOwn()
{
    LiveState state = m_rig->mission(Phase::following);
    state.missionStart = m_rig->fixture().now.addSecs(-5);
    m_rig->show(state);
    QCOMPARE(m_rig->metric(u"flightTime"_s)->value(), u"0:05"_s);

    // No store change at all: only the page's own clock can move the figure on.
    m_rig->fixture().now = m_rig->fixture().now.addSecs(3);
    // The start was 5 s ago and the clock moved on by 3, so 0:08 is due. The page's timer has two
    // real seconds to notice.
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->metric(u"flightTime"_s)->value(), u"0:08"_s, 2000);
}

QTEST_MAIN(LiveActionsTest)
#include "tst_live_actions.moc"
