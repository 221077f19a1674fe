#pragma once

#include "model/Notice.h"

#include <QList>
#include <QWidget>

class LogLine;
class QVBoxLayout;

// A mission's log, one line per notice in the order stored. Lines are reused when another
// mission is shown, so only the lines whose notice differs are repainted.
class RecordLog : public QWidget {
    Q_OBJECT

public:
    explicit RecordLog(QWidget *parent);

    void setNotices(const QList<Notice> &notices);
    QList<LogLine *> lines() const { return m_lines; }

private:
    QVBoxLayout *const m_layout;
    QList<LogLine *> m_lines;
};
