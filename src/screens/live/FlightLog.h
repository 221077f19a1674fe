#pragma once

#include "model/Notice.h"

#include <QList>
#include <QWidget>

class LogLine;
class QLabel;
class QVBoxLayout;

// The newest lines of the activity log, newest first. Rows are made once and then reused: a
// new notice moves the texts down through the same rows, and a tick that brings no new notice
// touches nothing.
class FlightLog : public QWidget {
    Q_OBJECT

public:
    static constexpr int shownNotices = 8;

    explicit FlightLog(QWidget *parent);

    // `notices` newest first, as the live state keeps them.
    void setNotices(const QList<Notice> &notices);

private:
    QVBoxLayout *const m_rows;
    QLabel *const m_empty;
    QList<LogLine *> m_rowWidgets;
    QList<Notice> m_shown;
};
