// The arming schedule's edges and the end of a snooze, on the local clock of Europe/London:
// nights that cross midnight, periods that overlap or touch, and the two nights a year the
// clocks change, when no edge may be skipped or happen twice.

#include "model/ArmSchedule.h"
#include "model/SnoozeLength.h"

#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

using Schedule = QList<ArmPeriod>;
// QTest::addColumn and QFETCH need a metatype for each column's type. The declarations have to
// stand outside any namespace.
Q_DECLARE_METATYPE(Schedule)
Q_DECLARE_METATYPE(SnoozeLength)

namespace {

// Passed to every call under test, so the results do not hang on the time zone of the machine.
const QTimeZone london("Europe/London");

// The text carries no offset and is first read as local time. setTimeSpec then relabels the same
// date and time as UTC, where a conversion would shift it by the machine's own offset.
QDateTime utc(const char *iso)
{
    QDateTime moment = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    moment.setTimeSpec(Qt::UTC);
    return moment;
}

const QList<Weekday> everyDay{Weekday::mon, Weekday::tue, Weekday::wed, Weekday::thu,
                              Weekday::fri, Weekday::sat, Weekday::sun};
const QList<Weekday> weekdays{Weekday::mon, Weekday::tue, Weekday::wed, Weekday::thu, Weekday::fri};

// The days are those on which a period starts. If it ends at or before its starting time, it runs
// into the next day: 22:00 to 07:00 on a Friday ends on Saturday.
ArmPeriod period(QList<Weekday> days, QTime from, QTime to)
{
    return ArmPeriod{std::move(days), from, to};
}

// In UTC this is 21:00 to 06:00 in summer and 22:00 to 07:00 in winter.
const Schedule nightly{period(everyDay, QTime(22, 0), QTime(7, 0))};
const Schedule office{period(weekdays, QTime(8, 30), QTime(17, 0))};

} // namespace

// Periods are written in London time and moments in UTC, so an expected value in summer is an hour
// behind the time in its period.
class ArmScheduleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void armedInsideAPeriodUntilItsNextEdge_data();
    void armedInsideAPeriodUntilItsNextEdge();
    void aLocalTimeTheClocksSkipIsTheJumpAndOneTheyRepeatIsItsFirstShowing();
    void aClockChangeNeitherSkipsNorRepeatsAnEdge_data();
    void aClockChangeNeitherSkipsNorRepeatsAnEdge();
    void aSnoozeEndsOnTheLocalClockInWholeMinutes_data();
    void aSnoozeEndsOnTheLocalClockInWholeMinutes();
};

// Qt Test runs this first and skips the other tests if it fails, so missing zone data shows up as
// one clear failure.
void ArmScheduleTest::initTestCase()
{
    QVERIFY2(london.isValid(), "the time zone data has Europe/London");
}

// Dates in June are in British Summer Time, an hour ahead of UTC; 11 June 2024 is a Tuesday.
void ArmScheduleTest::armedInsideAPeriodUntilItsNextEdge_data()
{
    // An empty edge means that the answer does not change at any later time.
    QTest::addColumn<Schedule>("schedule");
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<std::optional<QDateTime>>("edge");

    QTest::newRow("a minute before the night") << nightly << utc("2024-06-11T20:59:00") << false
                                               << std::optional(utc("2024-06-11T21:00:00"));
    // The start belongs to the period, and the edge returned is later than the moment asked about:
    // at 21:00 it is the end at 06:00 and not 21:00 itself.
    QTest::newRow("at the night's start") << nightly << utc("2024-06-11T21:00:00") << true
                                          << std::optional(utc("2024-06-12T06:00:00"));
    QTest::newRow("after midnight, the night goes on")
        << nightly << utc("2024-06-11T23:30:00") << true
        << std::optional(utc("2024-06-12T06:00:00"));
    // The end does not belong to the period: at 07:00 local time it is already disarmed.
    QTest::newRow("at the night's end") << nightly << utc("2024-06-12T06:00:00") << false
                                        << std::optional(utc("2024-06-12T21:00:00"));
    // It is 18:00 in London, an hour after the office period ended. The weekend has no start, so
    // the next edge is Monday at 08:30 local time.
    QTest::newRow("friday evening waits for monday")
        << office << utc("2024-06-14T17:00:00") << false
        << std::optional(utc("2024-06-17T07:30:00"));
    // It is 03:00 on Saturday, a day the period does not list. The answer has to take in the
    // period that started the day before.
    QTest::newRow("a night that starts on friday ends on saturday")
        << Schedule{period({Weekday::fri}, QTime(22, 0), QTime(7, 0))} << utc("2024-06-15T02:00:00")
        << true << std::optional(utc("2024-06-15T06:00:00"));
    QTest::newRow("but none starts on saturday")
        << Schedule{period({Weekday::fri}, QTime(22, 0), QTime(7, 0))} << utc("2024-06-15T21:30:00")
        << false << std::optional(utc("2024-06-21T21:00:00"));
    // The night ends at 07:00 local time, just as the weekday period starts, so that moment is no
    // edge. The stretch ends at 09:00, which is 08:00 UTC.
    QTest::newRow("periods that touch make one stretch")
        << Schedule{nightly.first(), period(weekdays, QTime(7, 0), QTime(9, 0))}
        << utc("2024-06-12T05:00:00") << true << std::optional(utc("2024-06-12T08:00:00"));
    // The night's end at 07:00 falls inside the period from 06:00 to 08:00, so only 08:00 local
    // time counts.
    QTest::newRow("periods that overlap make one stretch")
        << Schedule{nightly.first(), period(everyDay, QTime(6, 0), QTime(8, 0))}
        << utc("2024-06-11T21:30:00") << true << std::optional(utc("2024-06-12T07:00:00"));
    // Equal times mean 24 hours and not an empty period: from midnight on Saturday to midnight on
    // Sunday, which is 23:00 UTC on Saturday.
    QTest::newRow("the same time twice is the whole day")
        << Schedule{period({Weekday::sat}, QTime(0, 0), QTime(0, 0))} << utc("2024-06-15T11:00:00")
        << true << std::optional(utc("2024-06-15T23:00:00"));
    // Each day's period ends where the next one starts, so there is no change to find and the
    // search has to give up.
    QTest::newRow("a week covered has no edge")
        << Schedule{period(everyDay, QTime(7, 0), QTime(7, 0))} << utc("2024-06-11T12:00:00")
        << true << std::optional<QDateTime>();
    QTest::newRow("no schedule, no edge")
        << Schedule{} << utc("2024-06-11T12:00:00") << false << std::optional<QDateTime>();

    // 31 March 2024: at 01:00 GMT the clocks go forward to 02:00 BST.
    QTest::newRow("spring: the short night ends at 07:00 summer time")
        << nightly << utc("2024-03-30T23:00:00") << true
        << std::optional(utc("2024-03-31T06:00:00"));
    // 01:30 is not shown that night, so the start moves to 01:00 UTC, when the clocks jump.
    QTest::newRow("spring: a start in the skipped hour comes at the jump")
        << Schedule{period({Weekday::sun}, QTime(1, 30), QTime(6, 0))} << utc("2024-03-31T00:30:00")
        << false << std::optional(utc("2024-03-31T01:00:00"));
    // Both 01:15 and 01:45 fall on the jump, which leaves a period of no length and no edge. The
    // next one is a week later, at 01:15 summer time.
    QTest::newRow("spring: a period wholly in the skipped hour is not that night")
        << Schedule{period({Weekday::sun}, QTime(1, 15), QTime(1, 45))}
        << utc("2024-03-31T00:30:00") << false << std::optional(utc("2024-04-07T00:15:00"));
    // 27 October 2024: at 02:00 BST the clocks go back to 01:00 GMT.
    QTest::newRow("autumn: a start in the repeated hour comes at its first showing")
        << Schedule{period({Weekday::sun}, QTime(1, 30), QTime(5, 0))} << utc("2024-10-27T00:00:00")
        << false << std::optional(utc("2024-10-27T00:30:00"));
    // At 01:15 UTC the clocks are about to show 01:30 again. The period has been running since
    // 00:30 UTC, so the next edge is its end.
    QTest::newRow("autumn: its second showing is no edge")
        << Schedule{period({Weekday::sun}, QTime(1, 30), QTime(5, 0))} << utc("2024-10-27T01:15:00")
        << true << std::optional(utc("2024-10-27T05:00:00"));
    // From 22:00 summer time to 07:00 winter time is ten hours, where the spring night has eight.
    QTest::newRow("autumn: the long night ends at 07:00 winter time")
        << nightly << utc("2024-10-26T22:00:00") << true
        << std::optional(utc("2024-10-27T07:00:00"));
}

void ArmScheduleTest::armedInsideAPeriodUntilItsNextEdge()
{
    QFETCH(Schedule, schedule);
    QFETCH(QDateTime, at);
    QFETCH(bool, armed);
    QFETCH(std::optional<QDateTime>, edge);
    QCOMPARE(ArmSchedule::armedAt(schedule, at, london), armed);
    QCOMPARE(ArmSchedule::nextEdge(schedule, at, london), edge);
    if (edge) {
        // The edge is where the answer changes: just before it the answer is still the old one.
        QCOMPARE(ArmSchedule::armedAt(schedule, edge->addSecs(-1), london), armed);
        // Together with the check a second earlier, this ties the two functions to each other:
        // nextEdge must name the very second at which armedAt changes.
        QCOMPARE(ArmSchedule::armedAt(schedule, *edge, london), !armed);
    }
}

void ArmScheduleTest::aLocalTimeTheClocksSkipIsTheJumpAndOneTheyRepeatIsItsFirstShowing()
{
    QCOMPARE(ArmSchedule::localMoment(QDate(2024, 3, 31), QTime(1, 30), london),
             utc("2024-03-31T01:00:00"));
    // 02:00 is the first time shown after the jump, so it is the same moment as the skipped 01:30
    // above.
    QCOMPARE(ArmSchedule::localMoment(QDate(2024, 3, 31), QTime(2, 0), london),
             utc("2024-03-31T01:00:00"));
    QCOMPARE(ArmSchedule::localMoment(QDate(2024, 10, 27), QTime(1, 30), london),
             utc("2024-10-27T00:30:00"));
    // 02:00 is shown only once that night, an hour after the clocks went back, so it is already
    // winter time.
    QCOMPARE(ArmSchedule::localMoment(QDate(2024, 10, 27), QTime(2, 0), london),
             utc("2024-10-27T02:00:00"));
    // An ordinary day in summer and one in winter: the same 22:00 is 21:00 UTC in June and 22:00
    // UTC in December.
    QCOMPARE(ArmSchedule::localMoment(QDate(2024, 6, 11), QTime(22, 0), london),
             utc("2024-06-11T21:00:00"));
    QCOMPARE(ArmSchedule::localMoment(QDate(2024, 12, 11), QTime(22, 0), london),
             utc("2024-12-11T22:00:00"));
}

void ArmScheduleTest::aClockChangeNeitherSkipsNorRepeatsAnEdge_data()
{
    QTest::addColumn<Schedule>("schedule");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QList<QDateTime>>("edges");
    // The period starts inside the hour that is skipped or repeated and ends after it, so its
    // length changes with the clocks: half an hour in spring and two hours in autumn.
    const Schedule smallHours{period(everyDay, QTime(1, 30), QTime(2, 30))};
    // Saturday as usual; on Sunday 01:30 is skipped, so the period starts at the jump and ends
    // half an hour later at 02:30 summer time; Monday in summer time.
    QTest::newRow("spring") << smallHours << utc("2024-03-30T00:00:00")
                            << QList<QDateTime>{
                                   utc("2024-03-30T01:30:00"), utc("2024-03-30T02:30:00"),
                                   utc("2024-03-31T01:00:00"), utc("2024-03-31T01:30:00"),
                                   utc("2024-04-01T00:30:00"), utc("2024-04-01T01:30:00")};
    // Saturday in summer time; on Sunday 01:30 is shown twice and the period begins at the first
    // showing, running to 02:30 winter time; Monday in winter time.
    QTest::newRow("autumn") << smallHours << utc("2024-10-26T00:00:00")
                            << QList<QDateTime>{
                                   utc("2024-10-26T00:30:00"), utc("2024-10-26T01:30:00"),
                                   utc("2024-10-27T00:30:00"), utc("2024-10-27T02:30:00"),
                                   utc("2024-10-28T01:30:00"), utc("2024-10-28T02:30:00")};
}

void ArmScheduleTest::aClockChangeNeitherSkipsNorRepeatsAnEdge()
{
    QFETCH(Schedule, schedule);
    QFETCH(QDateTime, from);
    QFETCH(QList<QDateTime>, edges);
    QList<QDateTime> walked;
    std::optional<QDateTime> edge = ArmSchedule::nextEdge(schedule, from, london);
    // A daily schedule has no last edge, so the walk stops at the expected count. If the edges run
    // out sooner, the shorter list fails the comparison.
    while (edge && walked.size() < edges.size()) {
        walked.append(*edge);
        // Asks again from the edge just found, so an edge returned for its own moment would show
        // up twice in the list.
        edge = ArmSchedule::nextEdge(schedule, *edge, london);
    }
    QCOMPARE(walked, edges);
}

void ArmScheduleTest::aSnoozeEndsOnTheLocalClockInWholeMinutes_data()
{
    QTest::addColumn<SnoozeLength>("length");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("end");
    // 20:00:40 and half an hour is 20:30:40, and the seconds are dropped.
    QTest::newRow("half an hour") << SnoozeLength::halfHour << utc("2024-06-11T20:00:40")
                                  << utc("2024-06-11T20:30:00");
    // 21:29:59 becomes 21:29 and not 21:30: the end is cut to the minute and not rounded, so a
    // snooze can be up to 59 seconds short.
    QTest::newRow("an hour") << SnoozeLength::hour << utc("2024-06-11T20:29:59")
                             << utc("2024-06-11T21:29:00");
    QTest::newRow("four hours past midnight")
        << SnoozeLength::fourHours << utc("2024-06-11T22:10:00") << utc("2024-06-12T02:10:00");
    // Morning is 07:00 on the local clock, here 06:00 UTC on the next day.
    QTest::newRow("in the evening, tomorrow morning")
        << SnoozeLength::untilMorning << utc("2024-06-11T20:00:00") << utc("2024-06-12T06:00:00");
    QTest::newRow("in the small hours, this morning")
        << SnoozeLength::untilMorning << utc("2024-06-12T00:30:00") << utc("2024-06-12T06:00:00");
    // It is 06:30 in London, and 07:00 the same day would end the snooze after half an hour, so it
    // runs to the next day. The row above, at 01:30 local time, still gets the same morning; the
    // switch lies somewhere between the two.
    QTest::newRow("at dawn, the morning after")
        << SnoozeLength::untilMorning << utc("2024-06-12T05:30:00") << utc("2024-06-13T06:00:00");
    QTest::newRow("the spring night's morning is in summer time")
        << SnoozeLength::untilMorning << utc("2024-03-30T21:00:00") << utc("2024-03-31T06:00:00");
    // The offset is that of the morning and not of the evening: 07:00 winter time is 07:00 UTC,
    // though the snooze began in summer time.
    QTest::newRow("the autumn night's morning is in winter time")
        << SnoozeLength::untilMorning << utc("2024-10-26T21:00:00") << utc("2024-10-27T07:00:00");
}

void ArmScheduleTest::aSnoozeEndsOnTheLocalClockInWholeMinutes()
{
    QFETCH(SnoozeLength, length);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, end);
    // The current time is passed in, so the result does not depend on when the test runs.
    QCOMPARE(snoozeEnd(length, now, london), end);
}

// No application object is created, so the code tested here must work without one.
QTEST_APPLESS_MAIN(ArmScheduleTest)
#include "tst_arm_schedule.moc"
