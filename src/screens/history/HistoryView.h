#pragma once

#include "model/MissionRecord.h"
#include "screens/history/HistoryFilter.h"
#include "screens/history/ReportWriter.h"

#include <QList>
#include <QWidget>

class AppStore;
class HistoryList;
class QLabel;
class QStackedWidget;
class RecordDetail;

// The history section: every mission the store keeps, newest first, in a fixed-width list on
// the left, and the full record of the selected one on the right (or a placeholder when no
// mission is selected). Clicking a row selects its mission in the store, so the choice outlives
// the page; the sample missions of a first start can be cleared from here. A filter above the
// list shows all of them, the flights only, or only the sightings that were held back; a
// mission picked that the filter hides gives way to the newest it shows.
//
//   ┌ 360 ────────────────┐│┌ the rest ───────────────────┐
//   │ HISTORY             │││ record detail                │
//   │ Every alert and     │││  or                          │
//   │ flight.             │││ "No activity yet"            │
//   │ All · Flown · Held… │││                              │
//   │─────────────────────│││                              │
//   │ rows…               │││                              │
//   │ Clear demo entries  │││                              │
//   └─────────────────────┘│└──────────────────────────────┘
class HistoryView : public QWidget {
    Q_OBJECT

public:
    HistoryView(AppStore &store, QWidget *parent);

    HistoryList *list() const { return m_list; }
    HistoryFilter *filter() const { return m_filter; }
    // The missions the list shows, under the filter.
    const QList<MissionRecord> &shownHistory() const { return m_shown; }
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
    // The mission the detail shows among those the filter lets through.
    std::optional<QString> selectedId() const;

    AppStore &m_store;
    QWidget *m_pane = nullptr;
    QWidget *m_rule = nullptr;
    HistoryFilter *m_filter = nullptr;
    QList<MissionRecord> m_shown;
    HistoryList *m_list = nullptr;
    QWidget *m_clear = nullptr;
    QStackedWidget *m_details = nullptr;
    RecordDetail *m_detail = nullptr;
    QWidget *m_placeholder = nullptr;
    QLabel *m_placeholderTitle = nullptr;
    QLabel *m_placeholderText = nullptr;
};
