/*
 * Drives a whole history page against a real store and checks that the list, the detail and the
 * store agree on the selected mission. Each test fills the store, sometimes sets a selection,
 * shows the page, and then acts through clicks, keys or store calls. Results are read back from
 * both ends: the store's selection and history, and the page's highlighted rows and detail. A
 * fresh rig for every test keeps selections and history files apart.
 */
#include "HistoryRig.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/components/Eyebrow.h"
#include "design/components/Hairline.h"
#include "design/components/Headline.h"
#include "design/components/TextButton.h"
#include "screens/common/ActivityRow.h"
#include "screens/history/HistoryList.h"
#include "screens/history/RecordDetail.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

using Ids = QList<QString>;
using Pick = std::optional<QString>;
// Lets an optional id be a column of a test data table, so that "nothing picked" can be told from
// an id that no mission has.
Q_DECLARE_METATYPE(Pick)

namespace {

// Makes one mission per id, newest first: the starts lie 10, 70 and 130 minutes back for three
// ids. Index 0 is therefore the one that tests expect as the newest.
QList<MissionRecord> missions(const Ids &ids)
{
    QList<MissionRecord> history;
    for (qsizetype i = 0; i < ids.size(); ++i)
        history.append(HistoryRig::record(ids[i], Outcome::visitorLeft, int(10 + 60 * i)));
    return history;
}

TextButton *clearButton(HistoryView &view)
{
    for (TextButton *button : view.findChildren<TextButton *>()) {
        if (button->text() == u"Clear demo entries"_s)
            return button;
    }
    return nullptr;
}

// False both when the page has no such button and when it has one that is hidden, so tests need
// not care which of the two the page does.
bool clearButtonShown(HistoryView &view)
{
    TextButton *button = clearButton(view);
    return button && button->isVisible();
}

// Collects every highlighted index below `count` instead of stopping at the first, so that a
// comparison with a one-element list also fails when a second row is highlighted.
QList<qsizetype> highlighted(const HistoryList &list, qsizetype count)
{
    QList<qsizetype> rows;
    for (qsizetype i = 0; i < count; ++i) {
        if (list.isHighlighted(i))
            rows.append(i);
    }
    return rows;
}

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void theSelectionFallsBackToTheNewestButNeverToAStaleId_data();
    void theSelectionFallsBackToTheNewestButNeverToAStaleId();
    void anEmptyHistoryShowsTheHeaderTheHairlineAndThePlaceholder();
    void clickingARowSelectsItsMissionInTheStore();
    void theSelectedRowSitsOnThePanelWithAnAccentBar();
    void clearDemoEntriesShowsOnlyWithASampleAndLeavesTheRealOnes();
    void clearingTheShownSampleFallsBackToTheNewestRealMission();
    void arrowKeysMoveTheSelectionThroughTheList();
    void aFinishedMissionJoinsTheTopAndIsShownUnlessOneWasPicked();

private:
    std::unique_ptr<HistoryRig> m_rig;
};

void HistoryTest::initTestCase()
{
    // Fixed zone and locale keep the times and texts on the page the same on every machine. They
    // are set before the first page is made.
    qputenv("TZ", "UTC");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SBFont::registerBundled();
}

void HistoryTest::init()
{
    m_rig = std::make_unique<HistoryRig>();
}

void HistoryTest::cleanup()
{
    // Takes down the page before the store it refers to, since the rig declares its view after its
    // fixture and members are destroyed in reverse order.
    m_rig.reset();
}

void HistoryTest::theSelectionFallsBackToTheNewestButNeverToAStaleId_data()
{
    QTest::addColumn<Pick>("pick");
    QTest::addColumn<qsizetype>("shown");

    QTest::newRow("nothing picked: the newest") << Pick() << qsizetype(0);
    QTest::newRow("picked") << Pick(u"m-2"_s) << qsizetype(1);
    QTest::newRow("picked the oldest") << Pick(u"m-3"_s) << qsizetype(2);
    // The id is set but matches none of the three missions. -1 stands for no row and turns into an
    // empty list of highlighted rows in the test.
    QTest::newRow("a removed mission: nothing") << Pick(u"gone"_s) << qsizetype(-1);
}

void HistoryTest::theSelectionFallsBackToTheNewestButNeverToAStaleId()
{
    QFETCH(Pick, pick);
    QFETCH(qsizetype, shown);
    const QList<MissionRecord> history = missions({u"m-1"_s, u"m-2"_s, u"m-3"_s});
    AppStore &store = m_rig->makeStore(history);
    // The pick is made before the page exists, so this checks what the page takes from the store
    // when it is built, not how it reacts to a later change.
    store.setSelectedRecord(pick);
    HistoryView &view = m_rig->show();

    const QList<qsizetype> expected = shown < 0 ? QList<qsizetype>() : QList<qsizetype>{shown};
    QCOMPARE(highlighted(*view.list(), history.size()), expected);
    // The page's own answer and the labels on screen are checked separately, so a flag that
    // disagrees with what is drawn fails.
    QCOMPARE(view.showsPlaceholder(), shown < 0);
    QCOMPARE(m_rig->placeholderShown(), shown < 0);
    if (shown >= 0) {
        QVERIFY(view.detail()->isVisible());
        QCOMPARE(view.detail()->record()->id, history[shown].id);
    }
    // Looking is not picking: the store's selection stays as it was.
    QCOMPARE(store.selectedRecord(), pick);
}

void HistoryTest::anEmptyHistoryShowsTheHeaderTheHairlineAndThePlaceholder()
{
    m_rig->makeStore({});
    HistoryView &view = m_rig->show();

    QCOMPARE(view.findChild<Eyebrow *>()->text(), u"History"_s);
    QVERIFY(view.findChild<Headline *>()->isVisible());
    QVERIFY(view.findChild<Hairline *>()->isVisible());
    // Row widgets may exist for an empty history as long as none is visible.
    for (ActivityRow *row : view.list()->rows())
        QVERIFY(!row->isVisible());
    QVERIFY(!clearButtonShown(view));
    QVERIFY(view.showsPlaceholder());
    QVERIFY(m_rig->placeholderShown());
}

void HistoryTest::clickingARowSelectsItsMissionInTheStore()
{
    const QList<MissionRecord> history = missions({u"m-1"_s, u"m-2"_s, u"m-3"_s});
    AppStore &store = m_rig->makeStore(history);
    HistoryView &view = m_rig->show();
    ActivityRow *row = view.list()->rowAt(2);
    QVERIFY(row);

    // The click lands 30 pixels from the right edge at mid-height, so the row has to react away
    // from its texts at the left as well.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 30, row->height() / 2));

    QCOMPARE(store.selectedRecord(), Pick(u"m-3"_s));
    QCOMPARE(highlighted(*view.list(), history.size()), QList<qsizetype>{2});
    QCOMPARE(view.detail()->record()->id, u"m-3"_s);
}

void HistoryTest::theSelectedRowSitsOnThePanelWithAnAccentBar()
{
    m_rig->makeStore(missions({u"m-1"_s, u"m-2"_s}));
    m_rig->store().setSelectedRecord(u"m-2"_s);
    HistoryView &view = m_rig->show();
    HistoryList *list = view.list();
    // The rows are placed in the viewport's coordinates, so a row's geometry can be used directly
    // to find its pixels in this picture. The selection has to be set before the grab.
    const QImage picture = list->viewport()->grab().toImage();
    const auto colorAt = [&](ActivityRow *row, int x) {
        return QColor(picture.pixel(x, row->geometry().center().y()));
    };

    ActivityRow *plain = list->rowAt(0);
    ActivityRow *selected = list->rowAt(1);
    // Eight pixels in from the right edge lies beyond the row's content, where only its background
    // shows.
    const int emptyX = selected->width() - 8;
    QCOMPARE(colorAt(plain, emptyX), SB::page);
    QCOMPARE(colorAt(selected, emptyX), SB::panel);
    QCOMPARE(colorAt(plain, 0), SB::page);
    // The accent: a narrow bar in the gradient's purple to blue at the leading edge.
    const QColor accent = colorAt(selected, 0);
    QVERIFY2(accent.lightness() < 128 && accent.blue() > accent.green(), qPrintable(accent.name()));
    // Already the panel's colour at x = 3, so the bar may cover no more than the columns 0 to 2.
    QCOMPARE(colorAt(selected, 3), SB::panel);
    // A hairline under every row.
    QCOMPARE(QColor(picture.pixel(emptyX, plain->geometry().bottom() + 1)), SB::rule);
}

void HistoryTest::clearDemoEntriesShowsOnlyWithASampleAndLeavesTheRealOnes()
{
    QList<MissionRecord> history = missions({u"real-1"_s, u"sample"_s, u"real-2"_s});
    AppStore &store = m_rig->makeStore(history);
    HistoryView &view = m_rig->show();
    QVERIFY(!clearButtonShown(view));
    // Ends the first store and page. The same missions are then written again with one of them
    // marked as a sample, because the flag has to be in the file the next store starts from.
    m_rig.reset();

    m_rig = std::make_unique<HistoryRig>();
    history[1].demo = true;
    AppStore &withSample = m_rig->makeStore(history);
    HistoryView &sampled = m_rig->show();
    QVERIFY(clearButtonShown(sampled));

    QTest::mouseClick(clearButton(sampled), Qt::LeftButton);

    // Only index 1 was a sample, so the real missions keep their order and the third moves up into
    // the second row, leaving no row at index 2.
    QCOMPARE(withSample.history(), (QList<MissionRecord>{history[0], history[2]}));
    QVERIFY(!clearButtonShown(sampled));
    QCOMPARE(sampled.list()->rowAt(1)->record(), history[2]);
    QVERIFY(!sampled.list()->rowAt(2));
    Q_UNUSED(store);
}

void HistoryTest::clearingTheShownSampleFallsBackToTheNewestRealMission()
{
    QList<MissionRecord> history = missions({u"sample"_s, u"real"_s});
    history[0].demo = true;
    AppStore &store = m_rig->makeStore(history);
    HistoryView &view = m_rig->show();
    // Nothing was picked, so the page shows the newest mission, which here is the sample that is
    // about to go.
    QCOMPARE(view.detail()->record()->id, u"sample"_s);

    store.clearDemoHistory();

    // With still no pick in the store, the fallback is worked out again on the shortened history
    // and lands on the remaining mission at index 0.
    QCOMPARE(view.detail()->record()->id, u"real"_s);
    QCOMPARE(highlighted(*view.list(), 1), QList<qsizetype>{0});

    // A sample picked by hand is gone once cleared, and nothing takes its place.
    m_rig.reset();
    m_rig = std::make_unique<HistoryRig>();
    AppStore &picked = m_rig->makeStore(history);
    picked.setSelectedRecord(u"sample"_s);
    HistoryView &pickedView = m_rig->show();
    picked.clearDemoHistory();
    QVERIFY(pickedView.showsPlaceholder());
    QVERIFY(highlighted(*pickedView.list(), 1).isEmpty());
}

void HistoryTest::arrowKeysMoveTheSelectionThroughTheList()
{
    AppStore &store = m_rig->makeStore(missions({u"m-1"_s, u"m-2"_s, u"m-3"_s}));
    HistoryView &view = m_rig->show();
    ActivityRow *first = view.list()->rowAt(0);
    // Focus starts on the first row without a pick in the store. The first Down therefore moves on
    // from the mission shown by fallback, m-1, to m-2.
    first->setFocus();

    QTest::keyClick(first, Qt::Key_Down);
    QCOMPARE(store.selectedRecord(), Pick(u"m-2"_s));
    // The focus moves along with the selection. The later keys are sent to whichever widget has
    // it, as they would be from a real keyboard.
    QCOMPARE(QApplication::focusWidget(), view.list()->rowAt(1));

    // The first of these goes from m-2 to m-3 and the second finds no further row: the selection
    // stays on the last mission instead of wrapping round or being cleared.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(store.selectedRecord(), Pick(u"m-3"_s));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(store.selectedRecord(), Pick(u"m-2"_s));
}

void HistoryTest::aFinishedMissionJoinsTheTopAndIsShownUnlessOneWasPicked()
{
    AppStore &store = m_rig->makeStore(missions({u"m-1"_s, u"m-2"_s}));
    HistoryView &view = m_rig->show();
    // Kept as pointers, so the comparison further down can tell reused rows from new ones that
    // look the same.
    const QList<ActivityRow *> before = view.list()->rows();

    // Starting a scenario and ignoring it finishes a mission within these two calls, without
    // waiting for the event loop, so the history can be checked at once.
    store.simulate(Scenario::driveway);
    store.send(Command::ignore);

    QCOMPARE(store.history().size(), 3);
    const QString newest = store.history().first().id;
    QCOMPARE(view.list()->rowAt(0)->record().id, newest);
    QCOMPARE(view.list()->rowAt(2)->record().id, u"m-2"_s);
    QCOMPARE(view.detail()->record()->id, newest);
    // The rows in view were handed the shifted missions, not made again.
    QCOMPARE(view.list()->rows().mid(0, before.size()), before);

    store.setSelectedRecord(u"m-2"_s);
    store.simulate(Scenario::garden);
    store.send(Command::ignore);
    QCOMPARE(view.detail()->record()->id, u"m-2"_s);
    // m-2 began at index 1 and each finished mission pushed it down by one, to 2 and then 3. The
    // highlight has to follow the mission's id, not its old place.
    QCOMPARE(highlighted(*view.list(), store.history().size()), QList<qsizetype>{3});
}

QTEST_MAIN(HistoryTest)
#include "tst_history.moc"
