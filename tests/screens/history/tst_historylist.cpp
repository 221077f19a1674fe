#include "HistoryRig.h"
#include "design/SBFont.h"
#include "design/components/Label2.h"
#include "design/components/Ticker.h"
#include "screens/common/ActivityRow.h"
#include "screens/history/HistoryList.h"
#include "screens/history/RecordDetail.h"

#include <QLocale>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int manyRecords = 500;

// Newest first, 30 minutes apart, with the index in the id: "m-400" is at index 400. Tests rely on
// this to find a mission's row from its id.
QList<MissionRecord> manyMissions()
{
    QList<MissionRecord> history;
    for (int i = 0; i < manyRecords; ++i) {
        const Outcome outcome = i % 3 == 0 ? Outcome::visitorLeft : Outcome::ignored;
        history.append(HistoryRig::record(u"m-%1"_s.arg(i), outcome, 10 + 30 * i));
    }
    return history;
}

// The fixture's clock: the newest mission started 10 minutes before, on a Monday.
const QDateTime now(QDate(2024, 6, 10), QTime(12, 0), Qt::UTC);

// Where the missions start the headings: today's, yesterday's (a Sunday, which begins the week
// in the United States), the rest of June and then May.
constexpr std::array<qsizetype, 4> headed{0, 24, 72, 456};

// The missions of the rows in view, top to bottom, checked against their places.
QList<qsizetype> shownIndexes(const HistoryList &list, qsizetype count)
{
    QList<qsizetype> shown;
    for (qsizetype i = 0; i < count; ++i) {
        if (const ActivityRow *row = list.rowAt(i); row && row->isVisible())
            shown.append(i);
    }
    return shown;
}

} // namespace

class HistoryListTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void theMissionsGoUnderHeadingsOfWhenTheyWere();
    void aLongHistoryMakesRowsOnlyForTheMissionsInView();
    void scrollingHandsTheSameRowsOnToTheMissionsComingIntoView();
    void aMissionPickedElsewhereIsScrolledIntoView();

private:
    std::unique_ptr<HistoryRig> m_rig;
    QList<MissionRecord> m_history;
};

void HistoryListTest::initTestCase()
{
    qputenv("TZ", "UTC");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SBFont::registerBundled();
    m_history = manyMissions();
    Ticker::minutes().setClock([] { return now; });
}

void HistoryListTest::init()
{
    m_rig = std::make_unique<HistoryRig>();
    m_rig->makeStore(m_history);
}

void HistoryListTest::cleanup()
{
    m_rig.reset();
}

void HistoryListTest::theMissionsGoUnderHeadingsOfWhenTheyWere()
{
    HistoryView &view = m_rig->show(QSize(1100, 760));
    HistoryList *list = view.list();
    QStringList headings;
    QList<qsizetype> firstUnder;
    const QList<HistoryList::Line> &lines = list->lines();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].index >= 0)
            continue;
        headings << lines[i].heading;
        firstUnder << lines[i + 1].index;
    }
    QCOMPARE(headings, (QStringList{u"Today"_s, u"Yesterday"_s, u"June 2024"_s, u"May 2024"_s}));
    QCOMPARE(firstUnder, QList<qsizetype>(headed.cbegin(), headed.cend()));
    QCOMPARE(lines.size(), manyRecords + qsizetype(headed.size()));

    // The heading is shown in the small capitals of a label, above the first row.
    const QList<Label2 *> shown = list->headingsInView();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.first()->text(), u"Today"_s);
    QVERIFY(shown.first()->geometry().bottom() < list->rowAt(0)->y());
}

void HistoryListTest::aLongHistoryMakesRowsOnlyForTheMissionsInView()
{
    HistoryView &view = m_rig->show(QSize(1100, 760));
    HistoryList *list = view.list();
    const int rowPitch = list->rows().first()->height() + 1;
    const int headingPitch = list->lineTop(1);
    const int inView = (list->viewport()->height() - headingPitch) / rowPitch + 1;

    // No more rows than fit in the view wherever it is scrolled to, and one to spare.
    QVERIFY2(view.findChildren<ActivityRow *>().size() <= list->viewport()->height() / rowPitch + 2,
             qPrintable(QString::number(view.findChildren<ActivityRow *>().size())));
    QCOMPARE(shownIndexes(*list, m_history.size()).first(), 0);
    QCOMPARE(shownIndexes(*list, m_history.size()).size(), inView);
    // The list is as tall as every row and heading would be.
    QCOMPARE(list->verticalScrollBar()->maximum(),
             manyRecords * rowPitch + int(headed.size()) * headingPitch
                 - list->viewport()->height());
}

void HistoryListTest::scrollingHandsTheSameRowsOnToTheMissionsComingIntoView()
{
    HistoryView &view = m_rig->show(QSize(1100, 760));
    HistoryList *list = view.list();
    const QList<ActivityRow *> made = view.findChildren<ActivityRow *>();
    const int rowPitch = list->rows().first()->height() + 1;
    const int headingPitch = list->lineTop(1);
    // Where the row of the mission at `index` starts in the whole list.
    const auto topOf = [&](qsizetype index) {
        const auto above = std::count_if(headed.cbegin(), headed.cend(),
                                         [index](qsizetype first) { return first <= index; });
        return int(index * rowPitch + above * headingPitch);
    };

    for (int target : {topOf(237) + rowPitch / 2, list->verticalScrollBar()->maximum(), 17}) {
        list->verticalScrollBar()->setValue(target);
        const QList<qsizetype> shown = shownIndexes(*list, m_history.size());
        QVERIFY(!shown.isEmpty());
        // The first row in view is the first that reaches past the top.
        QVERIFY(topOf(shown.first()) + rowPitch > target);
        QVERIFY(shown.first() == 0 || topOf(shown.first() - 1) + rowPitch <= target);
        for (qsizetype index : shown) {
            const ActivityRow *row = list->rowAt(index);
            QCOMPARE(row->record(), m_history[index]);
            QCOMPARE(row->y(), topOf(index) - target);
        }
        QCOMPARE(view.findChildren<ActivityRow *>(), made);
    }
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCOMPARE(shownIndexes(*list, m_history.size()).last(), qsizetype(manyRecords - 1));
}

void HistoryListTest::aMissionPickedElsewhereIsScrolledIntoView()
{
    HistoryView &view = m_rig->show(QSize(1100, 760));
    HistoryList *list = view.list();

    // The pick goes through the store and not through the list, which has to notice it and scroll
    // from the top by itself.
    m_rig->store().setSelectedRecord(u"m-400"_s);

    const ActivityRow *row = list->rowAt(400);
    QVERIFY(row && row->isVisible());
    // Together with the next check this asks for the whole row to be in view, not just a part of
    // it.
    QVERIFY(row->y() >= 0);
    QVERIFY(row->geometry().bottom() < list->viewport()->height());
    QVERIFY(list->isHighlighted(400));
    QCOMPARE(view.detail()->record()->id, u"m-400"_s);
}

QTEST_MAIN(HistoryListTest)
#include "tst_historylist.moc"
