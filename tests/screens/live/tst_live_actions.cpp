/*
 * Drives the live page through a LiveRig, by clicking its buttons or by sending commands straight
 * to its store, and then checks both the store's phase and what the page shows. Each test and each
 * data row gets a rig of its own, so no flight carries over from one to the next. Tests about a
 * drone in the air call fly() first; the flight time test shows a ready-made state instead.
 * Simulated time moves only when a test advances the fixture, while the waiting checks let real
 * time pass for the page to catch up.
 */
#include "LiveRig.h"
#include "design/SBFont.h"
#include "design/components/ConfirmOverlay.h"
#include "design/components/Headline.h"
#include "design/components/Metric.h"
#include "design/components/SBButton.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(Phase)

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
    ConfirmOverlay *confirmation()
    {
        // A hidden overlay counts as no question, so a non-null result means the user can see it.
        // Tests that the question is gone call find directly, which is stricter: the overlay must
        // no longer be found at all.
        ConfirmOverlay *question = m_rig->find<ConfirmOverlay>(u"landConfirmation"_s);
        return question && question->isVisible() ? question : nullptr;
    }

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
    // The order matters: the scenario raises the alert, the approval answers it, and only then can
    // the run reach enRoute.
    QVERIFY(m_rig->runUntil(Phase::enRoute));
}

void LiveActionsTest::simulateAVisitorStartsAnAlert()
{
    QTest::mouseClick(button(u"simulateButton"_s), Qt::LeftButton);
    QCOMPARE(m_rig->store().state().phase, Phase::awaitingApproval);
    // Visibility is asked relative to the view, so the answer does not depend on whether the view
    // itself is on screen.
    QVERIFY(!button(u"simulateButton"_s)->isVisibleTo(&m_rig->view()));
}

void LiveActionsTest::holdAndResumeReachTheDrone()
{
    fly();
    SBButton *hold = button(u"holdButton"_s);
    QCOMPARE(hold->text(), u"Hold position"_s);
    QTest::mouseClick(hold, Qt::LeftButton);
    QCOMPARE(m_rig->store().state().phase, Phase::holding);

    // The pointer from before the click is used again: the page has to relabel this one button,
    // not swap it for another.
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

// The answer is either a button's text or the name of a key. Return is expected not to land
// because it goes to the focused Cancel button.
void LiveActionsTest::landAsksFirstAndOnlyLandNowLands_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("lands");
    QTest::newRow("land now") << u"Land now"_s << true;
    QTest::newRow("cancel") << u"Cancel"_s << false;
    QTest::newRow("escape") << u"Escape"_s << false;
    QTest::newRow("return on cancel") << u"Return"_s << false;
}

void LiveActionsTest::landAsksFirstAndOnlyLandNowLands()
{
    QFETCH(QString, answer);
    QFETCH(bool, lands);
    fly();

    QTest::mouseClick(button(u"landButton"_s), Qt::LeftButton);
    ConfirmOverlay *box = confirmation();
    QVERIFY(box);
    // Opening the question must not change the phase; only the answer may.
    QCOMPARE(m_rig->store().state().phase, Phase::enRoute);
    QCOMPARE(box->findChild<Headline *>()->accessibleName(), u"Land the drone where it is now?"_s);
    QCOMPARE(box->message(),
             u"It will come down on the spot, not on its pad. Use this only if something is "
             u"wrong."_s);
    // Drawn as the app draws its questions, over the whole window, not as a stock message box.
    QCOMPARE(box->geometry(), m_rig->view().rect());
    QCOMPARE(box->confirmButton()->text(), u"Land now"_s);
    QCOMPARE(box->confirmButton()->buttonStyle().kind, SBButtonStyle::Kind::danger);
    QCOMPARE(box->cancelButton()->text(), u"Cancel"_s);
    // Return must not land the drone by accident: the focus starts on Cancel.
    QVERIFY(box->cancelButton()->hasFocus());

    // The question does not stop the page: the flight goes on under it.
    const QString distance = m_rig->metric(u"fromPad"_s)->value();
    m_rig->fixture().run(1);
    QVERIFY(confirmation());
    QVERIFY(m_rig->metric(u"fromPad"_s)->value() != distance);

    // Keys go to the Cancel button, which holds the focus at this point, while the two button
    // answers use click() and so need no mouse position.
    if (answer == u"Escape"_s)
        QTest::keyClick(box->cancelButton(), Qt::Key_Escape);
    else if (answer == u"Return"_s)
        QTest::keyClick(box->cancelButton(), Qt::Key_Return);
    else
        (answer == u"Cancel"_s ? box->cancelButton() : box->confirmButton())->click();
    // Compares two booleans, so the rows that do not land only require that the phase is something
    // other than landing.
    QCOMPARE(m_rig->store().state().phase == Phase::landing, lands);
    // Whatever the answer, the overlay has to disappear, and it may need a turn of the event loop
    // to do so.
    QTRY_VERIFY(!m_rig->find<ConfirmOverlay>(u"landConfirmation"_s));
}

void LiveActionsTest::theQuestionGoesAwayOnceTheDroneIsComingDown()
{
    fly();
    QTest::mouseClick(button(u"landButton"_s), Qt::LeftButton);
    QVERIFY(confirmation());
    // Both spies are attached while the question is still open, since the overlay is gone by the
    // end of the test.
    QSignalSpy cancelled(confirmation(), &ConfirmOverlay::cancelled);
    QSignalSpy confirmed(confirmation(), &ConfirmOverlay::confirmed);

    m_rig->store().send(Command::land); // from the tray, say
    // There is no waiting here, so the overlay must report the cancel before send() returns, once
    // and without a confirm.
    QCOMPARE(cancelled.size(), 1);
    QCOMPARE(confirmed.size(), 0);
    QTRY_VERIFY(!m_rig->find<ConfirmOverlay>(u"landConfirmation"_s));
    QVERIFY(!button(u"landButton"_s)->isEnabled());
}

void LiveActionsTest::theFlightTimeCountsOnItsOwn()
{
    LiveState state = m_rig->mission(Phase::following);
    // A start five seconds before the fixture's present gives exactly 0:05.
    state.missionStart = m_rig->fixture().now.addSecs(-5);
    m_rig->show(state);
    QCOMPARE(m_rig->metric(u"flightTime"_s)->value(), u"0:05"_s);

    // No store change at all: only the page's own clock can move the figure on.
    m_rig->fixture().now = m_rig->fixture().now.addSecs(3);
    // The start now lies 5 + 3 = 8 seconds back. The 2000 ms are real time, in which the page has
    // to read the fixture's time again by itself.
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->metric(u"flightTime"_s)->value(), u"0:08"_s, 2000);
}

QTEST_MAIN(LiveActionsTest)
#include "tst_live_actions.moc"
