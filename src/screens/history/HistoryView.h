#pragma once

#include "screens/history/ReportWriter.h"

#include <QWidget>

class AppStore;
class HistoryList;
class QStackedWidget;
class RecordDetail;

// The history section: every mission the store keeps, newest first, in a fixed-width list on
// the left, and the full record of the selected one on the right (or a placeholder when no
// mission is selected). Clicking a row selects its mission in the store, so the choice outlives
// the page; the sample missions of a first start can be cleared from here.
//
//   ┌ 360 ────────────────┐│┌ the rest ───────────────────┐
//   │ HISTORY             │││ record detail                │
//   │ Every alert and     │││  or                          │
//   │ flight.             │││ "No activity yet"            │
//   │─────────────────────│││                              │
//   │ rows…               │││                              │
//   │ Clear demo entries  │││                              │
//   └─────────────────────┘│└──────────────────────────────┘
class HistoryView : public QWidget {
    Q_OBJECT

public:
    HistoryView(AppStore &store, QWidget *parent);

    HistoryList *list() const { return m_list; }
    RecordDetail *detail() const { return m_detail; }
    // The placeholder is shown instead of the detail.
    bool showsPlaceholder() const;
    // Lets the detail save a mission's report.
    void setReportWriter(ReportWriter writer);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void historyChanged();
    void selectionChanged();

    AppStore &m_store;
    QWidget *m_pane = nullptr;
    QWidget *m_rule = nullptr;
    HistoryList *m_list = nullptr;
    QWidget *m_clear = nullptr;
    QStackedWidget *m_details = nullptr;
    RecordDetail *m_detail = nullptr;
    QWidget *m_placeholder = nullptr;
};
