/*
 * Checks how an activity row puts a mission record into words, answers clicks and the Space key,
 * and measures itself. Records are dated relative to one fixed noon, and the shared minute ticker
 * takes its time from the test object, so a test moves time by changing m_now. That ticker
 * outlives a test, so its clock and interval are put back after each one. Tests that depend on
 * ticks or clicks show the row and wait until it is exposed; the tests of wording and size leave
 * it hidden.
 */
#include "design/SBFont.h"
#include "design/components/ArtImage.h"
#include "design/components/Ticker.h"
#include "screens/common/ActivityRow.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Lets the enum be used as a column type in addColumn and QFETCH.
Q_DECLARE_METATYPE(Outcome)

namespace {

// Three hours before noon is still the same day, while 30 hours before it is 06:00 on June 9,
// which has to read "yesterday".
const QDateTime now(QDate(2024, 6, 10), QTime(12, 0), Qt::UTC);

// secondsAgo is counted back to the start of the mission, not its end; the end follows from the
// duration. 125 seconds give the "flew 2:05" of the expected lines.
MissionRecord record(Outcome outcome, qint64 secondsAgo, qint64 durationSeconds)
{
    MissionRecord r;
    r.id = u"m-1"_s;
    r.start = now.addSecs(-secondsAgo);
    r.end = r.start.addSecs(durationSeconds);
    r.cameraId = u"driveway"_s;
    r.cameraName = u"Driveway"_s;
    r.label = u"Unknown person"_s;
    r.outcome = outcome;
    r.snapshot = u"snapshot-driveway"_s;
    return r;
}

} // namespace

class ActivityRowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void theRowSaysWhoWhereWhatAndWhen_data();
    void theRowSaysWhoWhereWhatAndWhen();
    void aShownRowKeepsItsRelativeTimeFresh();
    void aHiddenRowCatchesUpWhenShownAgain();
    void aClickAnywhereOnTheRowOrSpaceClicksIt();
    void longNamesKeepTheRowOneLineHigh();
    void aListsSidePaddingInsetsTheRow();

private:
    QDateTime m_now;
};

void ActivityRowTest::initTestCase()
{
    // Zone and locale are fixed before the first row is built, since day boundaries and wording
    // could otherwise vary with the machine.
    qputenv("TZ", "UTC");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SBFont::registerBundled();
}

void ActivityRowTest::init()
{
    m_now = now;
    // The clock reads m_now at each call, so a test's later change to it counts without setting
    // the clock again.
    Ticker::minutes().setClock([this] { return m_now; });
}

void ActivityRowTest::cleanup()
{
    // The clock set in init captures this object, so it must not stay behind in the shared ticker.
    Ticker::minutes().setClock({});
    Ticker::minutes().setIntervalMs(Ticker::minuteIntervalMs);
}

void ActivityRowTest::theRowSaysWhoWhereWhatAndWhen_data()
{
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("outcomeText");
    QTest::addColumn<QString>("timeLine");
    QTest::newRow("a flight") << Outcome::visitorLeft << qint64(5 * 60)
                              << u"Visitor left your grounds"_s
                              << u"5 minutes ago \u00b7 flew 2:05"_s;
    QTest::newRow("sent home") << Outcome::returnedByYou << qint64(30 * 3600)
                               << u"You sent the drone home"_s << u"yesterday \u00b7 flew 2:05"_s;
    // This record lasts 125 seconds like the others, yet its line must leave the duration out.
    QTest::newRow("ignored, no flight")
        << Outcome::ignored << qint64(5 * 60) << u"You ignored the alert"_s << u"5 minutes ago"_s;
    QTest::newRow("too windy, held back")
        << Outcome::windTooHigh << qint64(3 * 3600)
        << u"Too windy to fly \u2014 drone stayed docked"_s << u"3 hours ago \u00b7 held back"_s;
    QTest::newRow("snoozed, held back")
        << Outcome::snoozed << qint64(5 * 60) << u"Logged \u2014 camera snoozed"_s
        << u"5 minutes ago \u00b7 held back"_s;
    QTest::newRow("disarmed, held back")
        << Outcome::disarmed << qint64(5 * 60) << u"Logged while disarmed"_s
        << u"5 minutes ago \u00b7 held back"_s;
}

void ActivityRowTest::theRowSaysWhoWhereWhatAndWhen()
{
    QFETCH(Outcome, outcome);
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, outcomeText);
    QFETCH(QString, timeLine);
    QWidget host;
    const MissionRecord r = record(outcome, secondsAgo, 125);
    ActivityRow row(r, &host);
    QCOMPARE(ActivityRow::titleLine(r), u"Unknown person \u00b7 Driveway"_s);
    // The static function is handed the time, while the row gets it from the ticker's clock; both
    // must arrive at the same line.
    QCOMPARE(ActivityRow::timeLine(r, now), timeLine);
    QCOMPARE(row.shownTimeLine(), timeLine);
    // The whole line, as the eye reads it: who and where, what came of it, when.
    QCOMPARE(row.accessibleName(),
             u"Unknown person \u00b7 Driveway, "_s + outcomeText + u", "_s + timeLine);
}

void ActivityRowTest::aShownRowKeepsItsRelativeTimeFresh()
{
    // A 20 ms interval brings a tick well within the time QTRY_COMPARE waits.
    Ticker::minutes().setIntervalMs(20);
    ActivityRow row(record(Outcome::ignored, 5 * 60, 14), nullptr);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QCOMPARE(row.shownTimeLine(), u"5 minutes ago"_s);
    // 5 minutes plus 60 make 65, which the row words as "1 hour ago".
    m_now = m_now.addSecs(60 * 60);
    QTRY_COMPARE(row.shownTimeLine(), u"1 hour ago"_s);
}

void ActivityRowTest::aHiddenRowCatchesUpWhenShownAgain()
{
    Ticker::minutes().setIntervalMs(20);
    ActivityRow row(record(Outcome::ignored, 5 * 60, 14), nullptr);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    row.hide();
    m_now = m_now.addSecs(60);
    // Long enough for several 20 ms ticks, none of which may change the text of a hidden row.
    QTest::qWait(100);
    QCOMPARE(row.shownTimeLine(), u"5 minutes ago"_s);
    row.show();
    // Compared without waiting: showing the row has to refresh the text itself, not leave it to
    // the next tick.
    QCOMPARE(row.shownTimeLine(), u"6 minutes ago"_s);
}

void ActivityRowTest::aClickAnywhereOnTheRowOrSpaceClicksIt()
{
    ActivityRow row(record(Outcome::visitorLeft, 60, 125), nullptr);
    row.resize(330, row.sizeHint().height());
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QSignalSpy clicks(&row, &ActivityRow::clicked);
    // On the thumbnail, on the text, and on the empty space at the end of the row.
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(20, row.height() / 2));
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(100, 20));
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(row.width() - 4, row.height() - 4));
    QCOMPARE(clicks.count(), 3);
    QVERIFY(row.focusPolicy() & Qt::TabFocus);
    row.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&row, Qt::Key_Space);
    QCOMPARE(clicks.count(), 4);
}

void ActivityRowTest::longNamesKeepTheRowOneLineHigh()
{
    QWidget host;
    MissionRecord shortNames = record(Outcome::visitorLeft, 60, 125);
    MissionRecord longNames = shortNames;
    longNames.label = u"A visitor with a remarkably long name given by the server"_s;
    longNames.cameraName = u"The camera over the far gate by the old barn"_s;
    ActivityRow row(shortNames, &host);
    const int height = row.sizeHint().height();
    // 12 above and below the 40-point thumbnail or the three lines, whichever is taller.
    QVERIFY(height >= 12 + 40 + 12);
    // The same row gets the long names, so a height that grew with the text would show against the
    // one measured before.
    row.setRecord(longNames);
    QCOMPARE(row.sizeHint().height(), height);
    QVERIFY(row.minimumSizeHint().width() < 330);
}

void ActivityRowTest::aListsSidePaddingInsetsTheRow()
{
    QWidget host;
    ActivityRow row(record(Outcome::visitorLeft, 60, 125), &host);
    const QSize unpadded = row.sizeHint();
    row.resize(360, unpadded.height());
    row.setContentsMargins(24, 0, 24, 0);
    // The 24 on either side add 48 to the width and nothing to the height. The thumbnail then
    // starts at x 24, with its usual 12 above.
    QCOMPARE(row.sizeHint(), unpadded + QSize(48, 0));
    QCOMPARE(row.findChild<ArtImage *>()->geometry(), QRect(24, 12, 64, 40));
}

QTEST_MAIN(ActivityRowTest)
#include "tst_activityrow.moc"
