/*
 * Deletes history records by key, menu and button, and checks that the store, the list, the detail
 * and the undo bar agree afterwards. A test first fills a store with records, shows the page on it
 * through HistoryRig, and then acts on the widgets as a user would. Results are read mostly from
 * the store's history and selection, so the widgets are tested together with the store behind
 * them. The undo bar carries the latest deletion until it is taken back, replaced or timed out.
 */
#include "HistoryRig.h"
#include "design/SBFont.h"
#include "design/components/ConfirmDialog.h"
#include "design/components/PullDownButton.h"
#include "design/components/SBButton.h"
#include "design/components/TextButton.h"
#include "screens/common/ActivityRow.h"
#include "screens/history/HistoryList.h"
#include "screens/history/RecordDetail.h"
#include "screens/history/UndoBar.h"

#include <QApplication>
#include <QLocale>
#include <QMenu>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Records start an hour apart, the first being the latest: three ids give starts 10, 70 and 130
// minutes before the clock. The order given is therefore newest first.
QList<MissionRecord> missions(const QList<QString> &ids)
{
    QList<MissionRecord> history;
    for (qsizetype i = 0; i < ids.size(); ++i)
        history.append(HistoryRig::record(ids[i], Outcome::visitorLeft, int(10 + 60 * i)));
    return history;
}

// Keeps the order, so comparing ids also shows whether a restored record is back in its old place.
QList<QString> idsOf(const QList<MissionRecord> &history)
{
    QList<QString> ids;
    for (const MissionRecord &record : history)
        ids.append(record.id);
    return ids;
}

// Finds the button even while it is hidden, so a test can hold on to it and ask for its
// visibility. Null when there is none.
TextButton *clearButton(HistoryView &view)
{
    for (TextButton *button : view.findChildren<TextButton *>()) {
        if (button->text() == u"Clear demo entries"_s)
            return button;
    }
    return nullptr;
}

} // namespace

// Deleting one record or the sample missions, and taking either back.
class DeletingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void deleteOnARowDeletesItAndTheNextRowTakesItsPlace_data();
    void deleteOnARowDeletesItAndTheNextRowTakesItsPlace();
    void undoPutsTheRecordBackSelected();
    void theRecordsMenuAsksFirstAndCancelKeepsIt_data();
    void theRecordsMenuAsksFirstAndCancelKeepsIt();
    void clearingTheSamplesOffersToUndoThem();
    void theOfferGoesWhenItsTimeIsUp();

private:
    HistoryView &showMissions(const QList<QString> &ids);

    std::unique_ptr<HistoryRig> m_rig;
};

void DeletingTest::initTestCase()
{
    qputenv("TZ", "UTC");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SBFont::registerBundled();
}

void DeletingTest::init()
{
    m_rig = std::make_unique<HistoryRig>();
}

void DeletingTest::cleanup()
{
    m_rig.reset();
}

HistoryView &DeletingTest::showMissions(const QList<QString> &ids)
{
    m_rig->makeStore(missions(ids));
    HistoryView &view = m_rig->show();
    // QApplication::focusWidget() gives a widget only while a window of the application is active,
    // and several tests rely on it.
    view.window()->activateWindow();
    return view;
}

// The row below takes over, and the last row, having none below, hands over to the one above.
void DeletingTest::deleteOnARowDeletesItAndTheNextRowTakesItsPlace_data()
{
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("next");
    QTest::newRow("the first: the one below") << u"m-1"_s << u"m-2"_s;
    QTest::newRow("one in the middle: the one below") << u"m-2"_s << u"m-3"_s;
    QTest::newRow("the last: the one above") << u"m-3"_s << u"m-2"_s;
}

void DeletingTest::deleteOnARowDeletesItAndTheNextRowTakesItsPlace()
{
    QFETCH(QString, deleted);
    QFETCH(QString, next);
    HistoryView &view = showMissions({u"m-1"_s, u"m-2"_s, u"m-3"_s});
    AppStore &store = m_rig->store();
    // The record to be deleted is also the selected one, so deleting it forces the selection to
    // move.
    store.setSelectedRecord(deleted);
    // A position in the store's history serves as a row number, which holds because the list shows
    // the records in the same order.
    const qsizetype at = idsOf(store.history()).indexOf(deleted);
    ActivityRow *row = view.list()->rowAt(at);
    // Focus starts on the row that is about to go, so the check below proves that it moved on and
    // was not lost.
    row->setFocus(Qt::TabFocusReason);

    QTest::keyClick(row, Qt::Key_Delete);

    QVERIFY(!idsOf(store.history()).contains(deleted));
    QCOMPARE(store.history().size(), 2);
    QCOMPARE(store.selectedRecord(), std::optional(next));
    QCOMPARE(view.detail()->record()->id, next);
    // The focused row is looked up afresh, since `row` stood for the deleted record and should not
    // be used after the key press.
    const auto *focused = qobject_cast<ActivityRow *>(QApplication::focusWidget());
    QVERIFY(focused);
    QCOMPARE(focused->record().id, next);
    QVERIFY(view.undoBar()->isVisible());
    QCOMPARE(view.undoBar()->message(), u"Record deleted"_s);
}

void DeletingTest::undoPutsTheRecordBackSelected()
{
    HistoryView &view = showMissions({u"m-1"_s, u"m-2"_s, u"m-3"_s});
    AppStore &store = m_rig->store();
    const QList<QString> all{u"m-1"_s, u"m-2"_s, u"m-3"_s};
    // Focuses and deletes a row without selecting it, so a test can delete a record other than the
    // selected one.
    const auto deleteRow = [&view](qsizetype index) {
        ActivityRow *row = view.list()->rowAt(index);
        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row, Qt::Key_Delete);
    };

    // The selected one comes back selected, by the undo key as by the button.
    store.setSelectedRecord(u"m-2"_s);
    deleteRow(1);
    QCOMPARE(store.selectedRecord(), std::optional(u"m-3"_s));
    // The undo key is sent to whichever widget got the focus after the deletion, so it has to work
    // from there, not just from the bar.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(idsOf(store.history()), all);
    QVERIFY(!view.undoBar()->isVisible());
    QCOMPARE(store.selectedRecord(), std::optional(u"m-2"_s));
    QCOMPARE(view.detail()->record()->id, u"m-2"_s);

    // Another one comes back in its place and leaves the selection alone.
    store.setSelectedRecord(u"m-1"_s);
    deleteRow(2);
    QCOMPARE(store.selectedRecord(), std::optional(u"m-1"_s));
    QTest::mouseClick(view.undoBar()->undoButton(), Qt::LeftButton);
    QCOMPARE(idsOf(store.history()), all);
    QCOMPARE(store.selectedRecord(), std::optional(u"m-1"_s));

    // Only the last deletion is offered back.
    deleteRow(2);
    // Rows move up between the two calls: the first removes m-3, the second m-2, now the last. The
    // second offer replaces the first, so undo brings back m-2 and m-3 stays deleted.
    deleteRow(1);
    QCOMPARE(idsOf(store.history()), QList<QString>{u"m-1"_s});
    QTest::mouseClick(view.undoBar()->undoButton(), Qt::LeftButton);
    QCOMPARE(idsOf(store.history()), (QList<QString>{u"m-1"_s, u"m-2"_s}));
}

// No record is selected by hand, so the menu acts on the one the detail shows at the start, the
// first. Confirming therefore leaves m-2.
void DeletingTest::theRecordsMenuAsksFirstAndCancelKeepsIt_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QList<QString>>("left");
    QTest::newRow("cancelled") << false << QList<QString>{u"m-1"_s, u"m-2"_s};
    QTest::newRow("confirmed") << true << QList<QString>{u"m-2"_s};
}

void DeletingTest::theRecordsMenuAsksFirstAndCancelKeepsIt()
{
    QFETCH(bool, confirm);
    QFETCH(QList<QString>, left);
    HistoryView &view = showMissions({u"m-1"_s, u"m-2"_s});
    PullDownButton *more = view.detail()->moreButton();
    QVERIFY(more->isVisible());
    // value(0) gives null for an empty menu, which the next check reports, where at(0) would be
    // out of range.
    QAction *remove = more->menu()->actions().value(0);
    QVERIFY(remove);
    QCOMPARE(remove->text(), u"Delete record\u2026"_s);
    // The action has to return while the dialog is still open, because the test itself presses the
    // dialog's buttons.
    remove->trigger();

    auto *dialog = view.window()->findChild<ConfirmDialog *>(u"deleteConfirmation"_s);
    QVERIFY(dialog && dialog->isVisible());
    // The dialog covers the whole window, not just a box in its middle.
    QCOMPARE(dialog->geometry(), view.window()->rect());
    QCOMPARE(dialog->accessibleName(), u"Delete this record?"_s);
    // Nothing is gone yet, and Return on the focused button does not delete.
    QCOMPARE(m_rig->store().history().size(), 2);
    // Focus starts on Cancel, and Tab goes round between the two buttons without reaching the page
    // behind.
    QCOMPARE(QApplication::focusWidget(), dialog->cancelButton());
    QTest::keyClick(dialog->cancelButton(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->confirmButton());
    QTest::keyClick(dialog->confirmButton(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->cancelButton());

    if (confirm)
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    else
        QTest::keyClick(dialog->cancelButton(), Qt::Key_Escape);
    // Retried because the dialog may be removed some time after the click or key, not during it.
    QTRY_VERIFY(!view.window()->findChild<ConfirmDialog *>(u"deleteConfirmation"_s));
    QCOMPARE(idsOf(m_rig->store().history()), left);
    // Cancelling deletes nothing, so there must be no offer to undo either.
    QCOMPARE(view.undoBar()->isVisible(), confirm);
}

// The demo records stand on both sides of a real one, so undo has to put each back in its own
// place. The whole records are compared at the end, not just their ids.
void DeletingTest::clearingTheSamplesOffersToUndoThem()
{
    QList<MissionRecord> history = missions({u"sample"_s, u"real"_s, u"other sample"_s});
    history[0].demo = true;
    history[2].demo = true;
    m_rig->makeStore(history);
    HistoryView &view = m_rig->show();
    TextButton *clear = clearButton(view);
    QVERIFY(clear && clear->isVisible());

    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(idsOf(m_rig->store().history()), QList<QString>{u"real"_s});
    // With no demo record left there is nothing to clear, so the button hides until undo brings
    // them back.
    QVERIFY(!clear->isVisible());
    QCOMPARE(view.undoBar()->message(), u"Demo entries cleared"_s);

    QTest::mouseClick(view.undoBar()->undoButton(), Qt::LeftButton);
    QCOMPARE(m_rig->store().history(), history);
    QVERIFY(!view.undoBar()->isVisible());
    QVERIFY(clear->isVisible());
}

void DeletingTest::theOfferGoesWhenItsTimeIsUp()
{
    HistoryView &view = showMissions({u"m-1"_s, u"m-2"_s});
    // Pins the usual ten seconds, then shortens them for this bar before deleting, so the test
    // need not wait that long.
    QCOMPARE(UndoBar::offerMs, 10'000);
    view.undoBar()->setOfferMs(1);
    ActivityRow *row = view.list()->rowAt(0);
    row->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row, Qt::Key_Delete);
    QTRY_VERIFY(!view.undoBar()->isVisible());
    QVERIFY(!view.undoBar()->isOffering());
    // Running out of time ends the offer alone; the deletion stands.
    QCOMPARE(idsOf(m_rig->store().history()), QList<QString>{u"m-2"_s});
}

QTEST_MAIN(DeletingTest)
#include "tst_deleting.moc"
