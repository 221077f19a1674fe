#pragma once

#include "model/Notice.h"

#include <QList>
#include <QWidget>

#include <optional>

class LogLine;
class QLabel;
class QVBoxLayout;

// A mission's log, one line per notice in the order stored; of a long log its oldest and its
// newest lines, with one line counting those between (LogExcerpt). Lines are reused when
// another mission is shown, so only the lines whose notice differs are repainted. A click on a
// line asks for its moment; the replay marks the line of the moment it shows with a pale band,
// half the lines' spacing above and below it. Indices are the notices' in the whole log.
class RecordLog : public QWidget {
    Q_OBJECT

public:
    explicit RecordLog(QWidget *parent);

    void setNotices(const QList<Notice> &notices);
    // The lines shown, in order.
    QList<LogLine *> lines() const { return m_lines; }
    // The line that counts the notices left out; empty when none are.
    QString gapText() const;

    std::optional<qsizetype> highlighted() const { return m_highlighted; }
    void setHighlighted(std::optional<qsizetype> index);

Q_SIGNALS:
    void lineClicked(qsizetype index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The notice whose line is at `point`.
    std::optional<qsizetype> noticeAt(QPoint point) const;
    QRect band(qsizetype notice) const;
    // Between the index of a notice in the log and that of its line.
    std::optional<qsizetype> lineOf(qsizetype notice) const;
    qsizetype noticeOf(qsizetype line) const;

    QVBoxLayout *const m_layout;
    QList<LogLine *> m_lines;
    QLabel *const m_gap;
    qsizetype m_notices = 0;
    std::optional<qsizetype> m_highlighted;
    std::optional<qsizetype> m_pressed;
};
