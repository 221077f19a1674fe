// The settings page's "Arm automatically" row: periods added, edited and removed, at most four,
// days in the locale's order of the week and times in its format, at least one day kept; and
// what the schedule then does to the system in demo mode.

#include "StoreFixture.h"
#include "design/SBFont.h"
#include "design/components/Label2.h"
#include "design/components/TextButton.h"
#include "screens/settings/ArmPeriodRow.h"
#include "screens/settings/ArmScheduleEditor.h"
#include "screens/settings/DayChip.h"
#include "screens/settings/SettingsView.h"
#include "store/AppStore.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QTest>
#include <QTimeEdit>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QList<Weekday> everyDay{Weekday::mon, Weekday::tue, Weekday::wed, Weekday::thu,
                              Weekday::fri, Weekday::sat, Weekday::sun};

// The day chips of a row from the leading edge, by the names they show.
QStringList chipsInOrder(const ArmPeriodRow *row)
{
    // Collected with Monday first, then sorted by position, so the result reflects the layout and
    // not this list. x() is relative to the parent, so the chips must share one.
    QList<const DayChip *> chips;
    for (const Weekday day : everyDay)
        chips.append(row->dayChip(day));
    std::sort(chips.begin(), chips.end(),
              [](const DayChip *a, const DayChip *b) { return a->x() < b->x(); });
    QStringList names;
    for (const DayChip *chip : chips)
        names.append(chip->text());
    return names;
}

} // namespace

// Each test gets a new fixture from init(), but the store and the page are built only by open(),
// which a test calls itself so that it can choose the locale first. Tests then click the editor's
// widgets and compare what the store holds.
class ScheduleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void theRowStartsOffWithOnePeriodToAdd();
    void aPeriodAddedArmsEveryNightAndTheSystemFollows();
    void daysAndTimesAreEditedInPlace();
    void theLastDayOfAPeriodStaysChosen();
    void atMostFourPeriodsAndAnyCanBeRemoved();
    void daysFollowTheLocalesWeekAndTimesItsClock_data();
    void daysFollowTheLocalesWeekAndTimesItsClock();

private:
    void open(const QString &locale = u"en_GB"_s);
    // Looked up on every call, so no pointer to the editor is kept between steps. It needs open()
    // to have run.
    ArmScheduleEditor *editor() const { return m_view->findChild<ArmScheduleEditor *>(); }
    QList<ArmPeriod> schedule() const { return m_fixture->store().limitsInForce().armSchedule; }

    // Declared before the view so that it is destroyed after it: the page works on the fixture's
    // store.
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<SettingsView> m_view;
};

void ScheduleTest::initTestCase()
{
    SBFont::registerBundled();
}

void ScheduleTest::init()
{
    m_fixture = std::make_unique<StoreFixture>();
}

void ScheduleTest::cleanup()
{
    // The page goes first, while the store it refers to still exists.
    m_view.reset();
    m_fixture.reset();
}

// The locale is set before the page is built, so the page's day order and time format come from
// it. A failed QVERIFY in here returns only from open(); the calling test carries on.
void ScheduleTest::open(const QString &locale)
{
    QLocale::setDefault(QLocale(locale));
    // Half past two in the afternoon, outside the night.
    m_fixture->now = QDateTime(QDate(2024, 6, 11), QTime(14, 30), Qt::UTC);
    m_fixture->makeStore();
    m_view = std::make_unique<SettingsView>(m_fixture->store(), nullptr);
    m_view->resize(1100, 2000);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void ScheduleTest::theRowStartsOffWithOnePeriodToAdd()
{
    open();
    QVERIFY(editor());
    QVERIFY(editor()->rows().isEmpty());
    QVERIFY(editor()->addButton()->isVisible());
    QCOMPARE(editor()->addButton()->text(), u"Add a period"_s);
    QCOMPARE(editor()->noteText(), u"Off: the system is armed and disarmed by hand only."_s);
    // The row is labelled as the page's other rows are, between the alerts and the rules.
    QStringList labels;
    for (const Label2 *label : m_view->findChildren<Label2 *>())
        labels.append(label->text());
    // A missing "Arm automatically" gives -1, which cannot equal the right side, as that is at
    // least 0. The joined labels show the actual order on failure.
    QVERIFY2(labels.indexOf(u"Arm automatically"_s) == labels.indexOf(u"Alerts"_s) + 1,
             qPrintable(labels.join(u", "_s)));
}

void ScheduleTest::aPeriodAddedArmsEveryNightAndTheSystemFollows()
{
    open();
    AppStore &store = m_fixture->store();
    // The system has to start armed, or the disarming checked below would prove nothing.
    QVERIFY(store.state().armed);
    QTest::mouseClick(editor()->addButton(), Qt::LeftButton);
    // One click saves a complete period, every day from 22:00 to 07:00, with no separate
    // confirmation.
    QCOMPARE(schedule(), (QList<ArmPeriod>{ArmPeriod{everyDay, QTime(22, 0), QTime(7, 0)}}));
    QCOMPARE(editor()->rows().size(), 1);
    QVERIFY(editor()->noteText().startsWith(u"Inside a period the system is armed"_s));

    // Saved in the afternoon, the schedule disarms the system until the night.
    m_fixture->tickAfter(0.05);
    // 14:30 is outside 22:00 to 07:00, so the first tick after the change disarms.
    QVERIFY(!store.state().armed);
    QCOMPARE(store.state().notices.first().text, u"Disarmed by schedule"_s);
}

void ScheduleTest::daysAndTimesAreEditedInPlace()
{
    open();
    QTest::mouseClick(editor()->addButton(), Qt::LeftButton);
    ArmPeriodRow *row = editor()->rows().first();
    // A new period has all seven days, so clicking Saturday and Sunday takes them out and leaves
    // Monday to Friday.
    QTest::mouseClick(row->dayChip(Weekday::sat), Qt::LeftButton);
    QTest::mouseClick(row->dayChip(Weekday::sun), Qt::LeftButton);
    // Each field is saved by itself. Between the two calls the period reads 08:30 to 07:00, which
    // must be accepted as one that runs overnight.
    row->fromField()->setTime(QTime(8, 30));
    row->toField()->setTime(QTime(17, 0));
    const QList<ArmPeriod> weekdays{
        ArmPeriod{{Weekday::mon, Weekday::tue, Weekday::wed, Weekday::thu, Weekday::fri},
                  QTime(8, 30),
                  QTime(17, 0)}};
    QCOMPARE(schedule(), weekdays);
    QVERIFY(!row->dayChip(Weekday::sat)->isChecked());
    QCOMPARE(row->fromField()->text(), u"08:30"_s);

    // A schedule changed elsewhere is shown, and showing it sends nothing back.
    SafetySettings elsewhere = m_fixture->store().limitsInForce();
    elsewhere.armSchedule = {ArmPeriod{{Weekday::sat}, QTime(9, 0), QTime(12, 0)}};
    m_fixture->store().editLimits(elsewhere);
    // The row is fetched again instead of using the earlier pointer, so the check holds even if
    // the editor has rebuilt its rows.
    QCOMPARE(editor()->rows().first()->period(), elsewhere.armSchedule.first());
    QCOMPARE(schedule(), elsewhere.armSchedule);
}

void ScheduleTest::theLastDayOfAPeriodStaysChosen()
{
    open();
    SafetySettings saturday = m_fixture->store().limitsInForce();
    saturday.armSchedule = {ArmPeriod{{Weekday::sat}, QTime(9, 0), QTime(12, 0)}};
    m_fixture->store().editLimits(saturday);
    DayChip *chip = editor()->rows().first()->dayChip(Weekday::sat);
    // Saturday is the only day left, so the click must neither uncheck the chip nor save a period
    // with no days.
    QTest::mouseClick(chip, Qt::LeftButton);
    QVERIFY(chip->isChecked());
    QCOMPARE(schedule(), saturday.armSchedule);
}

void ScheduleTest::atMostFourPeriodsAndAnyCanBeRemoved()
{
    open();
    // The four periods are identical, so duplicates and overlaps are accepted.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(editor()->addButton(), Qt::LeftButton);
    QCOMPARE(schedule().size(), 4);
    // At four the button is hidden, so a fifth period cannot be added from the page.
    QVERIFY(!editor()->addButton()->isVisible());

    // All rows begin at 22:00. Marking the second with 06:00 shows which one was removed: once the
    // first is gone, 06:00 must lead the schedule.
    editor()->rows().at(1)->fromField()->setTime(QTime(6, 0));
    QTest::mouseClick(editor()->rows().at(0)->removeButton(), Qt::LeftButton);
    QCOMPARE(schedule().size(), 3);
    QCOMPARE(schedule().first().from, QTime(6, 0));
    QVERIFY(editor()->addButton()->isVisible());
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(editor()->rows().last()->removeButton(), Qt::LeftButton);
        // Pending events run between clicks, so the next rows() call sees a page that has caught
        // up with the removal.
        QCoreApplication::processEvents();
    }
    QVERIFY(schedule().isEmpty());
    // Removing the last period brings back the note of a schedule that was never set.
    QCOMPARE(editor()->noteText(), u"Off: the system is armed and disarmed by hand only."_s);
}

void ScheduleTest::daysFollowTheLocalesWeekAndTimesItsClock_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QString>("from");
    QTest::newRow("British") << u"en_GB"_s << QStringList{u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s,
                                                          u"Fri"_s, u"Sat"_s, u"Sun"_s}
                             << u"22:00"_s;
    // The same 22:00 start reads "10:00 PM" here, and the week starts on Sunday, so only the order
    // and format differ from the British row.
    QTest::newRow("American") << u"en_US"_s << QStringList{u"Sun"_s, u"Mon"_s, u"Tue"_s, u"Wed"_s,
                                                           u"Thu"_s, u"Fri"_s, u"Sat"_s}
                              << u"10:00 PM"_s;
}

void ScheduleTest::daysFollowTheLocalesWeekAndTimesItsClock()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, days);
    QFETCH(QString, from);
    open(locale);
    QTest::mouseClick(editor()->addButton(), Qt::LeftButton);
    const ArmPeriodRow *row = editor()->rows().first();
    // Until the layout has placed the new row its chips can share one position, and sorting them
    // by x would say nothing about their order.
    QTRY_VERIFY(row->dayChip(Weekday::sun)->x() != row->dayChip(Weekday::mon)->x());
    QCOMPARE(chipsInOrder(row), days);
    QCOMPARE(row->fromField()->text(), from);
    // The chip shows "Wed" but gives assistive technology the full name of the day.
    QCOMPARE(row->dayChip(Weekday::wed)->accessibleName(), u"Wednesday"_s);
}

QTEST_MAIN(ScheduleTest)
#include "tst_schedule.moc"
