// The overview's status line of what holds alerts back: snoozed cameras counted, the arming
// schedule's state and its next edge, an arming by hand "until 07:00, then by schedule", times
// in the locale's format on the local clock of Europe/London; and the line on the page, which
// follows the store.

#include "StoreFixture.h"
#include "design/SBFont.h"
#include "screens/overview/OverviewTexts.h"
#include "screens/overview/OverviewView.h"
#include "screens/overview/QuietStatusLine.h"

#include <QLocale>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

using Schedule = QList<ArmPeriod>;
using Snoozes = QMap<QString, int>; // camera id to minutes from now; negative: in the past
// QTest carries column values as QVariant, so both types are declared as metatypes. The aliases
// also keep the comma of QMap<QString, int> out of the macro's argument list.
Q_DECLARE_METATYPE(Schedule)
Q_DECLARE_METATYPE(Snoozes)

namespace {

// The same zone builds the moments and is passed to quietLine(), so hours in a row and hours in
// the expected text are on one clock.
const QTimeZone london("Europe/London");

// June 2024 in British Summer Time; the 11th is a Tuesday, the 14th a Friday.
QDateTime local(int day, int hour, int minute = 0)
{
    // The result is in UTC, an hour behind the hour given: local(11, 23) holds 22:00 UTC. The
    // texts show the right hour only if they convert back to London.
    return QDateTime(QDate(2024, 6, day), QTime(hour, minute), london).toUTC();
}

const QList<Weekday> everyDay{Weekday::mon, Weekday::tue, Weekday::wed, Weekday::thu,
                              Weekday::fri, Weekday::sat, Weekday::sun};
// The end is earlier than the start, so each period runs past midnight into the next morning.
const Schedule nightly{ArmPeriod{everyDay, QTime(22, 0), QTime(7, 0)}};
const Schedule office{
    ArmPeriod{{Weekday::mon, Weekday::tue, Weekday::wed, Weekday::thu, Weekday::fri},
              QTime(8, 30),
              QTime(17, 0)}};
// Equal ends span the whole day, and with every weekday listed there is no edge at which the
// schedule changes.
const Schedule always{ArmPeriod{everyDay, QTime(0, 0), QTime(0, 0)}};

} // namespace

class QuietLineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theLineSaysWhatHoldsAlertsBack_data();
    void theLineSaysWhatHoldsAlertsBack();
    void theOverviewShowsTheLineWhileSomethingHoldsAlertsBack();
};

void QuietLineTest::initTestCase()
{
    // Before anything reads the time zone: the formatters keep the first they see.
    qputenv("TZ", "Europe/London");
    // The expected texts depend on this locale: "Mon 08:30" needs English day names and a 24-hour
    // clock.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    SBFont::registerBundled();
}

void QuietLineTest::theLineSaysWhatHoldsAlertsBack_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<Snoozes>("snoozes");
    QTest::addColumn<Schedule>("schedule");
    QTest::addColumn<QString>("line"); // empty: no line
    QTest::newRow("nothing") << local(11, 23) << true << Snoozes{} << Schedule{} << QString();
    // At 23:00 both snoozes still run and the system is armed as the schedule wants, so the line
    // names the next edge, 07:00. The second part starts in lower case because it follows the
    // first.
    QTest::newRow("two snoozed at night")
        << local(11, 23) << true << Snoozes{{u"front"_s, 30}, {u"garden"_s, 60}} << nightly
        << u"2 cameras snoozed \u00b7 armed by schedule until 07:00"_s;
    QTest::newRow("one snoozed") << local(11, 15) << true << Snoozes{{u"driveway"_s, 30}}
                                 << Schedule{} << u"1 camera snoozed"_s;
    // The snooze ended a minute before now, so it is not counted, though its entry is still in the
    // settings.
    QTest::newRow("a snooze that has ended")
        << local(11, 15) << true << Snoozes{{u"driveway"_s, -1}} << Schedule{} << QString();
    // The initial state has no camera "shed", so its running snooze is not counted.
    QTest::newRow("a camera the site lacks")
        << local(11, 15) << true << Snoozes{{u"shed"_s, 30}} << Schedule{} << QString();
    // 15:00 lies outside the night, so being armed goes against the schedule and lasts until the
    // next edge, 22:00.
    QTest::newRow("armed by hand in the day") << local(11, 15) << true << Snoozes{} << nightly
                                              << u"Armed until 22:00, then by schedule"_s;
    QTest::newRow("disarmed by hand at night") << local(11, 23) << false << Snoozes{} << nightly
                                               << u"Disarmed until 07:00, then by schedule"_s;
    // 01:00 comes before the day's start, so the next edge is 07:00 the same day, not an end.
    QTest::newRow("armed by hand before the day's period")
        << local(11, 1) << true << Snoozes{}
        << Schedule{ArmPeriod{everyDay, QTime(7, 0), QTime(22, 0)}}
        << u"Armed until 07:00, then by schedule"_s;
    QTest::newRow("disarmed by schedule in the day")
        << local(11, 15) << false << Snoozes{} << nightly << u"Disarmed by schedule until 22:00"_s;
    // Friday 18:00 is after the last period of the week, which ended at 17:00. The next edge is on
    // Monday, so the weekday is named with the time.
    QTest::newRow("the next edge days away") << local(14, 18) << false << Snoozes{} << office
                                             << u"Disarmed by schedule until Mon 08:30"_s;
    QTest::newRow("a schedule that never changes")
        << local(11, 15) << true << Snoozes{} << always << u"Armed by schedule"_s;
    // With no edge ahead there is no time to give, so the line says only that the system was
    // disarmed by hand.
    QTest::newRow("against a schedule that never changes")
        << local(11, 15) << false << Snoozes{{u"front"_s, 5}} << always
        << u"1 camera snoozed \u00b7 disarmed by hand"_s;
}

void QuietLineTest::theLineSaysWhatHoldsAlertsBack()
{
    QFETCH(QDateTime, now);
    QFETCH(bool, armed);
    QFETCH(Snoozes, snoozes);
    QFETCH(Schedule, schedule);
    QFETCH(QString, line);
    LiveState state = LiveState::initial();
    state.armed = armed;
    SafetySettings limits;
    // Minutes become seconds from now: 30 gives now plus 1800 s, and -1 gives a moment 60 s in the
    // past.
    for (auto it = snoozes.cbegin(); it != snoozes.cend(); ++it)
        limits.snoozedUntil.insert(it.key(), now.addSecs(60 * it.value()));
    limits.armSchedule = schedule;
    // A missing line and an empty expected text compare equal here.
    QCOMPARE(OverviewTexts::quietLine(state, limits, now, london).value_or(QString()), line);
}

void QuietLineTest::theOverviewShowsTheLineWhileSomethingHoldsAlertsBack()
{
    StoreFixture f;
    f.now = local(11, 21);
    AppStore &store = f.makeStore();
    // The view's clock reads f.now by reference, so each later assignment to it moves the view's
    // time too.
    OverviewView view(store, nullptr, [&f] { return f.now; });
    view.resize(1200, 900);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QuietStatusLine *line = view.quietLine();
    QVERIFY(!line->isVisible());

    store.snoozeCamera(u"garden"_s, SnoozeLength::halfHour);
    QVERIFY(line->isVisible());
    QCOMPARE(line->text(), u"1 camera snoozed"_s);
    QVERIFY(line->showsCaution());

    SafetySettings scheduled = store.limitsInForce();
    scheduled.armSchedule = nightly;
    store.editLimits(scheduled);
    // The tick lets the store act on the new schedule: 21:00 is outside the night, so the armed
    // system is disarmed.
    f.tickAfter(0.05);
    QVERIFY(!store.state().armed);
    QCOMPARE(line->text(), u"1 camera snoozed \u00b7 disarmed by schedule until 22:00"_s);

    // The snooze ends by itself; the schedule arms at its edge.
    f.now = local(11, 21, 31);
    // The half-hour snooze began at 21:00, so by 21:31 only the schedule's part is left, now with
    // a capital.
    f.tickAfter(0.05);
    QCOMPARE(line->text(), u"Disarmed by schedule until 22:00"_s);
    QVERIFY(line->showsCaution());
    f.now = local(11, 22);
    f.tickAfter(0.05);
    QCOMPARE(line->text(), u"Armed by schedule until 07:00"_s);
    // Armed as scheduled, with no snooze running, is shown without caution.
    QVERIFY(!line->showsCaution());

    // The system stays armed and no snooze is left, so without a schedule the line has nothing to
    // say and hides.
    scheduled.armSchedule.clear();
    store.editLimits(scheduled);
    QVERIFY(!line->isVisible());
}

QTEST_MAIN(QuietLineTest)
#include "tst_quietline.moc"
