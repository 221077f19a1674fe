#pragma once

#include "screens/history/HistorySearch.h"
#include "screens/history/ReportWriter.h"

#include <QDate>
#include <QList>
#include <QWidget>

class AppStore;
class HistoryFilter;
class HistoryList;
class QAbstractButton;
class QLabel;
class QStackedWidget;
class RecordDetail;
class RemovedRecords;
class SearchField;
class UndoBar;

// The history section: the missions the store keeps, newest first, in a fixed-width list on the
// left under headings of when they were, and the full record of the selected one on the right
// (or a placeholder when no mission is selected). Clicking a row selects its mission in the
// store, so the choice outlives the page. A search field and a filter (all, flown, not flown,
// held back) narrow the list, and a mission picked that the filter hides gives way to the
// newest it shows; a record can be deleted (Delete on its row, or from the record's menu after asking),
// and the sample missions of a first start cleared, each with "Undo" for ten seconds at the
// foot of the list.
//
//   ┌ 360 ────────────────┐│┌ the rest ───────────────────┐
//   │ HISTORY             │││ record detail                │
//   │ Every alert and     │││  or                          │
//   │ flight.             │││ "No activity yet"            │
//   │ [⌕ Search         ] │││                              │
//   │ All · Flown · Not f…│││                              │
//   │─────────────────────│││                              │
//   │ TODAY · rows…       │││                              │
//   │ Clear demo entries  │││                              │
//   │  or Deleted · Undo  │││                              │
//   └─────────────────────┘│└──────────────────────────────┘
class HistoryView : public QWidget {
    Q_OBJECT

public:
    HistoryView(AppStore &store, QWidget *parent);
    ~HistoryView() override;

    HistoryList *list() const { return m_list; }
    RecordDetail *detail() const { return m_detail; }
    SearchField *searchField() const { return m_search; }
    QList<QAbstractButton *> flightFilter() const;
    UndoBar *undoBar() const { return m_undo; }
    // The placeholder is shown instead of the detail.
    bool showsPlaceholder() const;
    // Lets the detail save a mission's report.
    void setReportWriter(ReportWriter writer);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void historyChanged();
    void selectionChanged();
    // Works out the list's lines from the history, the search and the filter, and today.
    void showLines();
    void setFlight(HistorySearch::Flight flight);
    // Deletes at once, offering to undo; the selection moves on to the next row shown.
    void deleteRecord(const QString &id);
    void confirmDelete(const QString &id);
    void offerUndo(const QString &message, const RemovedRecords &removed,
                   std::optional<QString> reselect);
    void updateFooter();

    AppStore &m_store;
    HistorySearch m_searchIndex;
    HistorySearch::Flight m_flight = HistorySearch::Flight::all;
    QDate m_linesDay;
    QWidget *m_pane = nullptr;
    QWidget *m_rule = nullptr;
    SearchField *m_search = nullptr;
    HistoryFilter *m_filter = nullptr;
    HistoryList *m_list = nullptr;
    QLabel *m_noMatch = nullptr;
    QWidget *m_footer = nullptr;
    QWidget *m_clear = nullptr;
    UndoBar *m_undo = nullptr;
    QStackedWidget *m_details = nullptr;
    RecordDetail *m_detail = nullptr;
    QWidget *m_placeholder = nullptr;
    QLabel *m_placeholderTitle = nullptr;
    QLabel *m_placeholderText = nullptr;
};
