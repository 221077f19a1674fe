/*
 * Checks that a history of 500 missions is shown with just enough row widgets to fill the
 * viewport, and that scrolling gives those same widgets other missions. The tests work out the
 * expected rows from the height of one row and the scroll position, then compare them with what
 * the list reports. Row pointers are compared before and after scrolling to show that none was
 * made or dropped. The records are built once and a new store is filled with them for each test.
 */
#include "HistoryRig.h"
#include "design/SBFont.h"
#include "screens/common/ActivityRow.h"
#include "screens/history/HistoryList.h"
#include "screens/history/RecordDetail.h"

#include <QLocale>
#include <QScrollBar>
#include <QTest>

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

void HistoryListTest::aLongHistoryMakesRowsOnlyForTheMissionsInView()
{
    HistoryView &view = m_rig->show(QSize(1100, 760));
    HistoryList *list = view.list();
    // One extra pixel for the hairline under each row; without it the error would grow with every
    // row and be 237 pixels at row 237.
    const int rowPitch = list->rows().first()->height() + 1;
    // The division drops a row that is cut off at the bottom and the 1 adds it back: a viewport of
    // 600 with a pitch of 64 gives 9 + 1 = 10 rows.
    const int inView = list->viewport()->height() / rowPitch + 1;

    // One spare row is allowed, because a list scrolled to the middle of a row can show a cut row
    // at both ends.
    QVERIFY2(view.findChildren<ActivityRow *>().size() <= inView + 1,
             qPrintable(QString::number(view.findChildren<ActivityRow *>().size())));
    QCOMPARE(shownIndexes(*list, m_history.size()).first(), 0);
    QCOMPARE(shownIndexes(*list, m_history.size()).size(), inView);
    // The list is as tall as every row would be.
    QCOMPARE(list->verticalScrollBar()->maximum(),
             manyRecords * rowPitch - list->viewport()->height());
}

void HistoryListTest::scrollingHandsTheSameRowsOnToTheMissionsComingIntoView()
{
    HistoryView &view = m_rig->show(QSize(1100, 760));
    HistoryList *list = view.list();
    const QList<ActivityRow *> made = view.findChildren<ActivityRow *>();
    const int rowPitch = list->rows().first()->height() + 1;

    // A place halfway through row 237, the very end, and then a jump back to almost the top, so
    // rows are reused in both directions and at offsets that are not whole rows.
    for (int target : {rowPitch * 237 + rowPitch / 2, list->verticalScrollBar()->maximum(), 17}) {
        list->verticalScrollBar()->setValue(target);
        const QList<qsizetype> shown = shownIndexes(*list, m_history.size());
        QVERIFY(!shown.isEmpty());
        // Halfway through row 237 the division still gives 237: a row that is partly scrolled out
        // stays the first one shown, with a negative y.
        QCOMPARE(shown.first(), qsizetype(target / rowPitch));
        for (qsizetype index : shown) {
            const ActivityRow *row = list->rowAt(index);
            QCOMPARE(row->record(), m_history[index]);
            QCOMPARE(row->y(), int(index * rowPitch) - target);
        }
        // Compares the pointers in order, so creating, deleting or reparenting a row while
        // scrolling fails here.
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
