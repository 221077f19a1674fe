/*
 * Checks which missions and headings the history page lists once a search is typed, a flight
 * filter is clicked or the day changes. Four missions set around a fixed noon go into the rig's
 * store; the tests drive the shown view with key and mouse events and read the outcome back from
 * the list's lines, whose indexes lead into that same history. The rig and the Ticker's clock are
 * set up before each run and taken down after it. The rule for headings is also tested on its own,
 * without a view.
 */
#include "HistoryRig.h"
#include "design/SBFont.h"
#include "design/components/SBButton.h"
#include "design/components/SearchField.h"
#include "design/components/Ticker.h"
#include "screens/history/HistoryGroups.h"
#include "screens/history/HistoryList.h"
#include "screens/history/RecordDetail.h"

#include <QLabel>
#include <QLocale>
#include <QAbstractButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Given in UTC, so it is the same instant whatever zone the process starts in. The expected
// headings and dates below are worked out from it: two days before is Monday 10 June, three days
// before Sunday 9 June.
const QDateTime now(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC); // a Wednesday

MissionRecord record(const QString &id, const QString &camera, Outcome outcome, QDateTime start)
{
    // The 0 has no bearing on the times, as start and end are both replaced below.
    MissionRecord r = HistoryRig::record(id, outcome, 0);
    r.cameraName = camera;
    r.start = start;
    r.end = start.addSecs(90);
    return r;
}

// Newest first: today, yesterday, Monday, and last month.
QList<MissionRecord> varied()
{
    // The searches count on these values: 3 May 2024 is a Friday, so only "c" falls on a Monday
    // and only "d" in May, and "Driveway" stands twice so that a second word has something to
    // narrow down.
    return {
        record(u"a"_s, u"Driveway"_s, Outcome::visitorLeft, now.addSecs(-3600)),
        record(u"b"_s, u"East garden"_s, Outcome::ignored, now.addDays(-1)),
        record(u"c"_s, u"Front lawn"_s, Outcome::returnedByYou, now.addDays(-2)),
        record(u"d"_s, u"Driveway"_s, Outcome::expired, QDateTime(QDate(2024, 5, 3), QTime(9, 30), Qt::UTC)),
    };
}

// The ids of the missions listed, top to bottom. Heading lines carry a negative index and are
// passed over; the others index the whole history, so `history` must hold the store's missions in
// the store's order.
QStringList shownIds(const HistoryList &list, const QList<MissionRecord> &history)
{
    QStringList ids;
    for (const HistoryList::Line &line : list.lines()) {
        if (line.index >= 0)
            ids << history[line.index].id;
    }
    return ids;
}

QStringList headings(const HistoryList &list)
{
    QStringList titles;
    for (const HistoryList::Line &line : list.lines()) {
        if (line.index < 0)
            titles << line.heading;
    }
    return titles;
}

} // namespace

// Finding a mission: the search, the flight filter and the headings of when they were.
class FindingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void headingsFollowTheCalendar_data();
    void headingsFollowTheCalendar();
    void theSearchFindsEveryWordInTheCameraOutcomeLabelOrDate_data();
    void theSearchFindsEveryWordInTheCameraOutcomeLabelOrDate();
    void theFilterKeepsFlightsOrTheRestAndGoesWithTheSearch();
    void nothingFoundSaysSoAndEscapeEmptiesTheField();
    void theListKeepsItsHeadingsOverMidnight();

private:
    HistoryView &showVaried();

    std::unique_ptr<HistoryRig> m_rig;
    // Filled once before the first test and not changed afterwards, so it can go on serving as the
    // table that the list's indexes point into.
    QList<MissionRecord> m_history;
};

void FindingTest::initTestCase()
{
    // The calendar day of a mission depends on the zone, and the week's first day and the English
    // month and weekday names on the locale, so both are fixed before any view is made.
    qputenv("TZ", "UTC");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SBFont::registerBundled();
    m_history = varied();
}

void FindingTest::init()
{
    // The clock is set before the rig, so a view never sees the real date.
    Ticker::minutes().setClock([] { return now; });
    m_rig = std::make_unique<HistoryRig>();
}

void FindingTest::cleanup()
{
    // The rig goes first, so that no view of this test is left when the fixed clock is taken off.
    m_rig.reset();
    Ticker::minutes().setClock({});
}

HistoryView &FindingTest::showVaried()
{
    m_rig->makeStore(m_history);
    return m_rig->show();
}

void FindingTest::headingsFollowTheCalendar_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("heading");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    const QLocale de(QLocale::German, QLocale::Germany);
    QTest::newRow("earlier today") << now.addSecs(-11 * 3600) << us << u"Today"_s;
    QTest::newRow("seeming to start later") << now.addSecs(600) << us << u"Today"_s;
    QTest::newRow("yesterday") << now.addDays(-1) << us << u"Yesterday"_s;
    // In the United Kingdom the week begins on this very Monday, so this is the earliest day that
    // still counts as this week.
    QTest::newRow("Monday") << now.addDays(-2) << uk << u"This week"_s;
    // The same Sunday, 9 June, is tried under two locales. The American week began on it; the
    // British one began the day after, so there it falls back to the month and year.
    QTest::newRow("Sunday, where the week begins on it") << now.addDays(-3) << us << u"This week"_s;
    QTest::newRow("Sunday, where it begins on Monday") << now.addDays(-3) << uk << u"June 2024"_s;
    QTest::newRow("last month") << QDateTime(QDate(2024, 5, 31), QTime(23, 0), Qt::UTC) << us
                                << u"May 2024"_s;
    QTest::newRow("the month in the locale's words") << QDateTime(QDate(2023, 3, 1), QTime(8, 0), Qt::UTC)
                                                     << de << u"März 2023"_s;
}

void FindingTest::headingsFollowTheCalendar()
{
    QFETCH(QDateTime, start);
    QFETCH(QLocale, locale);
    QFETCH(QString, heading);
    // The time and the locale are passed in, so neither the Ticker's clock nor the default locale
    // decides the result.
    QCOMPARE(HistoryGroups::headingOf(start, now, locale), heading);
}

void FindingTest::theSearchFindsEveryWordInTheCameraOutcomeLabelOrDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("nothing typed") << QString() << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    QTest::newRow("a camera, in any case") << u"DRIVE"_s << QStringList{u"a"_s, u"d"_s};
    QTest::newRow("an outcome") << u"ignored"_s << QStringList{u"b"_s};
    QTest::newRow("the label") << u"unknown person"_s
                               << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    QTest::newRow("a month") << u"may"_s << QStringList{u"d"_s};
    QTest::newRow("a weekday") << u"monday"_s << QStringList{u"c"_s};
    QTest::newRow("a date in numbers") << u"2024-06-11"_s << QStringList{u"b"_s};
    // Words are matched one by one and must all be found: "driveway" leaves a and d, and "expired"
    // leaves d of those.
    QTest::newRow("every word, anywhere") << u"driveway expired"_s << QStringList{u"d"_s};
    // Each word is found somewhere, "driveway" in a and d and "garden" in b, but no mission has
    // both.
    QTest::newRow("a word found nowhere") << u"driveway garden"_s << QStringList();
    QTest::newRow("spaces around") << u"  garden  "_s << QStringList{u"b"_s};
}

void FindingTest::theSearchFindsEveryWordInTheCameraOutcomeLabelOrDate()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    HistoryView &view = showVaried();
    // The keys arrive one at a time and the list is read straight after the last, so the search
    // has to take effect without waiting for a timer.
    QTest::keyClicks(view.searchField(), typed);
    QCOMPARE(shownIds(*view.list(), m_history), found);
}

void FindingTest::theFilterKeepsFlightsOrTheRestAndGoesWithTheSearch()
{
    HistoryView &view = showVaried();
    const QList<QAbstractButton *> filter = view.flightFilter();
    QCOMPARE(filter.size(), 4);
    QCOMPARE(filter[0]->text(), u"All"_s);
    QCOMPARE(filter[1]->text(), u"Flown"_s);
    QCOMPARE(filter[2]->text(), u"Not flown"_s);
    QCOMPARE(filter[3]->text(), u"Held back"_s);
    QVERIFY(filter[0]->isChecked());
    QCOMPARE(headings(*view.list()),
             (QStringList{u"Today"_s, u"Yesterday"_s, u"This week"_s, u"May 2024"_s}));

    QTest::mouseClick(filter[1], Qt::LeftButton);
    QVERIFY(filter[1]->isChecked() && !filter[0]->isChecked());
    QCOMPARE(shownIds(*view.list(), m_history), (QStringList{u"a"_s, u"c"_s}));
    // A heading goes when its last mission does: without b there is no "Yesterday", without d no
    // "May 2024".
    QCOMPARE(headings(*view.list()), (QStringList{u"Today"_s, u"This week"_s}));

    QTest::mouseClick(filter[2], Qt::LeftButton);
    QCOMPARE(shownIds(*view.list(), m_history), (QStringList{u"b"_s, u"d"_s}));
    QTest::keyClicks(view.searchField(), u"driveway"_s);
    // The filter leaves b and d, the search a and d, so only d passes both.
    QCOMPARE(shownIds(*view.list(), m_history), QStringList{u"d"_s});

    // A mission picked that the flight filter hides gives way to the newest it shows, and comes
    // back once the filter lets it through...
    m_rig->store().setSelectedRecord(u"a"_s);
    // Although b is newer and not flown either, the search has dropped it. The mission standing in
    // is therefore the newest that passes the filter and the search together.
    QCOMPARE(view.detail()->record()->id, u"d"_s);
    QTest::mouseClick(filter[0], Qt::LeftButton);
    // The search text is still "driveway", so "All" brings back a but neither b nor c.
    QCOMPARE(shownIds(*view.list(), m_history), (QStringList{u"a"_s, u"d"_s}));
    QCOMPARE(view.detail()->record()->id, u"a"_s);
    // ...while a search leaves the record shown, though the list no longer holds it.
    m_rig->store().setSelectedRecord(u"c"_s);
    QCOMPARE(view.detail()->record()->id, u"c"_s);
}

void FindingTest::nothingFoundSaysSoAndEscapeEmptiesTheField()
{
    HistoryView &view = showVaried();
    QTest::keyClicks(view.searchField(), u"balloon"_s);
    QVERIFY(shownIds(*view.list(), m_history).isEmpty());
    QLabel *none = nullptr;
    // Only a visible label counts, since the page may hold the label hidden while there are
    // matches. The prefix finds it, and the comparison below checks the whole sentence with its
    // curly quotes.
    for (QLabel *label : view.findChildren<QLabel *>()) {
        if (label->isVisible() && label->text().startsWith(u"Nothing matches"_s))
            none = label;
    }
    QVERIFY(none);
    QCOMPARE(none->text(), u"Nothing matches \u201cballoon\u201d."_s);

    QTest::keyClick(view.searchField(), Qt::Key_Escape);
    QVERIFY(view.searchField()->text().isEmpty());
    QCOMPARE(shownIds(*view.list(), m_history).size(), 4);
    // The same label is asked again, so the test relies on the page hiding it and keeping it
    // alive.
    QVERIFY(!none->isVisible());
}

void FindingTest::theListKeepsItsHeadingsOverMidnight()
{
    HistoryView &view = showVaried();
    QCOMPARE(headings(*view.list()).first(), u"Today"_s);
    // Now it is Thursday 13 June, at noon.
    QDateTime later = now.addDays(1);
    Ticker::minutes().setClock([&later] { return later; });
    // A minute's beat, as the page open over midnight gets it.
    view.hide();
    view.show();
    // Mission a, of the 12th, moves under "Yesterday", while b, of Tuesday, joins c under "This
    // week". Four headings become three.
    QCOMPARE(headings(*view.list()),
             (QStringList{u"Yesterday"_s, u"This week"_s, u"May 2024"_s}));
}

QTEST_MAIN(FindingTest)
#include "tst_finding.moc"
