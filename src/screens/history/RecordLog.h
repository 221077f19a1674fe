#pragma once

#include "model/Notice.h"

#include <QList>
#include <QWidget>

#include <optional>

class LogLine;
class QVBoxLayout;

// A mission's log, one line per notice in the order stored. Lines are reused when another
// mission is shown, so only the lines whose notice differs are repainted. A click on a line
// asks for its moment; the replay marks the line of the moment it shows with a pale band,
// half the lines' spacing above and below it.
class RecordLog : public QWidget {
    Q_OBJECT

public:
    explicit RecordLog(QWidget *parent);

    void setNotices(const QList<Notice> &notices);
    QList<LogLine *> lines() const { return m_lines; }

    std::optional<qsizetype> highlighted() const { return m_highlighted; }
    void setHighlighted(std::optional<qsizetype> index);

Q_SIGNALS:
    void lineClicked(qsizetype index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::optional<qsizetype> lineAt(QPoint point) const;
    QRect band(qsizetype index) const;

    QVBoxLayout *const m_layout;
    QList<LogLine *> m_lines;
    std::optional<qsizetype> m_highlighted;
    std::optional<qsizetype> m_pressed;
};
