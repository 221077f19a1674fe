#pragma once

#include "model/MissionRecord.h"

#include <QAbstractScrollArea>
#include <QList>

#include <optional>

class ActivityRow;

// The scrolling column of every mission in the history, each an activity row under which runs
// a hairline; the selected mission's rows sit on a pale panel with an accent bar at the
// leading edge. Rows are made only for the missions in view and handed on to others as the
// list scrolls, so a history of hundreds scrolls as lightly as one of three.
//
//   ▌ 24 │ [thumbnail] Title · Camera           │ 24    selected: panel fill, 2.5 accent bar
//   ─────────────────────────────────────────────────    hairline under every row
class HistoryList : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit HistoryList(QWidget *parent);

    // Rows already in view are kept and only repainted where their mission changed.
    void setHistory(const QList<MissionRecord> &history);
    // Rows whose mission has this id are highlighted; none when no mission has it.
    void setSelectedId(const std::optional<QString> &id);

    // Every row made so far, in view or kept for later.
    QList<ActivityRow *> rows() const { return m_pool; }
    // The row showing the mission at `index`, when that mission is in view.
    ActivityRow *rowAt(qsizetype index) const;
    bool isHighlighted(qsizetype index) const;
    // Scrolls just far enough to show the whole row of the mission at `index`.
    void reveal(qsizetype index);

    QSize sizeHint() const override;

Q_SIGNALS:
    void recordClicked(const QString &id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int rowHeight() const;
    int pitch() const;
    QRect rowRect(qsizetype index) const;
    // Puts a row on every mission in view and hides the rest.
    void layOutRows();
    void updateScrollRange();
    // Tells a reader which of the rows on screen shows the selected mission.
    void markSelectedRows();
    void ensurePoolSize(qsizetype size);
    // Up and Down move the selection; true when the key was one of them.
    bool handleArrow(const QKeyEvent *event);
    void moveSelection(int step);

    QList<MissionRecord> m_history;
    std::optional<QString> m_selectedId;
    // The row in slot k shows the mission at an index i with i % pool size == k; m_bound[k] is
    // that index, or -1 while the row is out of use.
    QList<ActivityRow *> m_pool;
    QList<qsizetype> m_bound;
    int m_rowHeight = 0;
};
