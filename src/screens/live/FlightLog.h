#pragma once

#include "model/Notice.h"

#include <QList>
#include <QWidget>

class LogLine;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The flight's log under the live map, on the navy of the map's column: every notice the live
// state holds, newest first, which is all of the mission under way and what came before it.
// It takes the height it is given and scrolls on its own once the lines run past it. Rows are
// made once and then reused: a new notice moves the texts down through the same rows, and a tick that brings
// no new notice touches nothing. With the keyboard it is one stop, whose arrows scroll it.
//
//   FLIGHT LOG
//   12
//   ╭ scrolls ─────────────────────────────────────────╮
//   │ 6:13:05 PM   Holding position at 15 m            │  rows 8 apart
//   │ 6:12:58 PM   Gust of 26 km/h — recovered and      │
//   │              back on station                      │
//   ╰───────────────────────────────────────────────────╯
class FlightLog : public QWidget {
    Q_OBJECT

public:
    explicit FlightLog(QWidget *parent);

    // `notices` newest first, as the live state keeps them.
    void setNotices(const QList<Notice> &notices);
    QScrollArea *scrollArea() const { return m_scroll; }
    // Where the pane's focus ring is drawn: an ancestor with room round the log.
    void showFocusOn(QWidget *host);

    QSize minimumSizeHint() const override;

private:
    QScrollArea *const m_scroll;
    QWidget *const m_rowsWidget;
    QVBoxLayout *const m_rows;
    QLabel *const m_empty;
    QList<LogLine *> m_rowWidgets;
    QList<Notice> m_shown;
};
