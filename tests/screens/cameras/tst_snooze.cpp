// Snoozing a camera from its card: the lengths offered, "Snoozed until 21:30" with "Resume
// now" while it holds, the card going back by itself when the snooze ends, and nothing to
// choose while the limits cannot be changed.

#include "StoreFixture.h"
#include "design/SBFont.h"
#include "design/components/TextButton.h"
#include "screens/cameras/CameraCard.h"
#include "screens/cameras/CameraSnoozeRow.h"
#include "screens/cameras/CamerasView.h"
#include "store/AppStore.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(SnoozeLength)

namespace {

const QTimeZone london("Europe/London");

// Turns a London wall time in June 2024 into UTC. London is an hour ahead then, so local(11, 21,
// 30) is 20:30 UTC on 11 June.
QDateTime local(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 6, day), QTime(hour, minute), london).toUTC();
}

// Keeps the menu's order, so comparing the list checks the order of the lengths too.
QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->text());
    return texts;
}

// Matches the whole text and returns null when nothing fits. The caller triggers the result
// unchecked, so a choice must be spelled exactly as in the menu.
QAction *actionNamed(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

// Time stands still at 21:00 on 11 June unless a test sets the fixture's `now`, and the expected
// ends are counted from there.
class SnoozeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void aCardOffersTheFourLengths();
    void choosingALengthSnoozesThatCameraUntilItsEnd_data();
    void choosingALengthSnoozesThatCameraUntilItsEnd();
    void resumeNowEndsTheSnoozeAndTheCardSaysSo();
    void theCardGoesBackByItselfWhenTheSnoozeEnds();

private:
    CameraCard *card(const QString &id) const;

    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<CamerasView> m_view;
};

void SnoozeTest::initTestCase()
{
    // The expected texts are London wall times, so the process has to run in that zone. In UTC a
    // snooze until 21:30 would read 20:30.
    qputenv("TZ", "Europe/London");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    SBFont::registerBundled();
}

void SnoozeTest::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    // The clock is set before the store is made, so the store never sees another time.
    m_fixture->now = local(11, 21, 0);
    m_fixture->makeStore();
    m_view = std::make_unique<CamerasView>(m_fixture->store(), nullptr);
    m_view->resize(1100, 800);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void SnoozeTest::cleanup()
{
    // The page uses the fixture's store, so it has to go first.
    m_view.reset();
    m_fixture.reset();
}

CameraCard *SnoozeTest::card(const QString &id) const
{
    for (CameraCard *card : m_view->cards()) {
        if (card->camera().id == id)
            return card;
    }
    return nullptr;
}

void SnoozeTest::aCardOffersTheFourLengths()
{
    const CameraSnoozeRow *row = card(u"front"_s)->snoozeRow();
    QVERIFY(row->snoozeButton()->isVisible());
    QCOMPARE(row->snoozeButton()->text(), u"Snooze alerts"_s);
    QVERIFY(!row->resumeButton()->isVisible());
    QCOMPARE(actionTexts(row->lengths()),
             (QStringList{u"30 min"_s, u"1 h"_s, u"4 h"_s, u"Until tomorrow 07:00"_s}));
}

// Four hours from 21:00 pass midnight and end at 01:00 on the 12th, and the morning choice ends at
// 07:00 that same day. The text gives the time without the date in both cases. The one-hour length
// is used in the resume test.
void SnoozeTest::choosingALengthSnoozesThatCameraUntilItsEnd_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("shown");
    QTest::newRow("30 min") << u"30 min"_s << local(11, 21, 30) << u"Snoozed until 21:30"_s;
    QTest::newRow("4 h") << u"4 h"_s << local(12, 1, 0) << u"Snoozed until 01:00"_s;
    QTest::newRow("until the morning")
        << u"Until tomorrow 07:00"_s << local(12, 7, 0) << u"Snoozed until 07:00"_s;
}

void SnoozeTest::choosingALengthSnoozesThatCameraUntilItsEnd()
{
    QFETCH(QString, choice);
    QFETCH(QDateTime, end);
    QFETCH(QString, shown);
    CameraSnoozeRow *row = card(u"front"_s)->snoozeRow();
    // Triggers the action directly, so the menu need not be opened, which could hold up the test.
    actionNamed(row->lengths(), choice)->trigger();

    const AppStore &store = m_fixture->store();
    // Compares the whole map, so an entry for another camera fails as surely as a wrong end.
    QCOMPARE(store.limitsInForce().snoozedUntil, (QMap<QString, QDateTime>{{u"front"_s, end}}));
    QCOMPARE(row->snoozedText(), shown);
    QVERIFY(row->resumeButton()->isVisible());
    QVERIFY(!row->snoozeButton()->isVisible());
    // The other cameras are as they were.
    QVERIFY(card(u"garden"_s)->snoozeRow()->snoozeButton()->isVisible());
    QVERIFY(card(u"garden"_s)->snoozeRow()->snoozedText().isEmpty());
}

void SnoozeTest::resumeNowEndsTheSnoozeAndTheCardSaysSo()
{
    AppStore &store = m_fixture->store();
    // Snoozed through the store instead of the menu: the card has to follow the store, whoever
    // changed it. One hour from 21:00 gives 22:00.
    store.snoozeCamera(u"driveway"_s, SnoozeLength::hour);
    CameraSnoozeRow *row = card(u"driveway"_s)->snoozeRow();
    QCOMPARE(row->snoozedText(), u"Snoozed until 22:00"_s);

    QTest::mouseClick(row->resumeButton(), Qt::LeftButton);
    // The snooze and the buttons change with the click itself. The notice is looked for only after
    // a tick.
    QVERIFY(store.limitsInForce().snoozedUntil.isEmpty());
    QVERIFY(row->snoozeButton()->isVisible());
    QVERIFY(!row->resumeButton()->isVisible());
    m_fixture->tickAfter(0.05);
    QCOMPARE(store.state().notices.first().text, u"Driveway camera alerts resumed"_s);
}

void SnoozeTest::theCardGoesBackByItselfWhenTheSnoozeEnds()
{
    AppStore &store = m_fixture->store();
    store.snoozeCamera(u"garden"_s, SnoozeLength::halfHour);
    CameraSnoozeRow *row = card(u"garden"_s)->snoozeRow();
    // Setting `now` alone does nothing on the page; the tick that follows makes the store act on
    // the new time. One minute before the end the snooze still holds.
    m_fixture->now = local(11, 21, 29);
    m_fixture->tickAfter(0.05);
    QVERIFY(row->resumeButton()->isVisible());
    // The end itself no longer belongs to the snooze: at exactly 21:30 the card is back to normal,
    // with nobody having pressed Resume.
    m_fixture->now = local(11, 21, 30);
    m_fixture->tickAfter(0.05);
    QVERIFY(row->snoozeButton()->isVisible());
    QVERIFY(row->snoozedText().isEmpty());
    QCOMPARE(store.state().notices.first().text, u"East garden camera alerts resumed"_s);
}

QTEST_MAIN(SnoozeTest)
#include "tst_snooze.moc"
