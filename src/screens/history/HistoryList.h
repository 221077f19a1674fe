#pragma once

#include "model/MissionRecord.h"

#include <QAbstractScrollArea>
#include <QList>

#include <optional>

class ActivityRow;
class Label2;

// The scrolling column of the missions in the history, each an activity row under which runs
// a hairline, under headings of when they were ("TODAY", "JUNE 2024"); the selected mission's
// row sits on a pale panel with an accent bar at the leading edge. Rows and headings are made
// only for what is in view and handed on to others as the list scrolls, so a history of
// hundreds scrolls as lightly as one of three. Up and Down move the selection, Delete asks for
// the focused mission's record to go.
//
//   16
//   24 TODAY                                          heading, 8 below
//   ▌ 24 │ [thumbnail] Title · Camera           │ 24    selected: panel fill, 2.5 accent bar
//   ─────────────────────────────────────────────────    hairline under every row
class HistoryList : public QAbstractScrollArea {
    Q_OBJECT

public:
    // One line of the list: a heading, or the row of the mission at `index` in the history.
    struct Line {
        QString heading;
        qsizetype index = -1;

        friend bool operator==(const Line &, const Line &) = default;
    };

    explicit HistoryList(QWidget *parent);

    // The history and what the list shows of it, in order. Rows already in view are kept and
    // only repainted where their mission changed.
    void setHistory(const QList<MissionRecord> &history, const QList<Line> &lines);
    const QList<Line> &lines() const { return m_lines; }
    // Rows whose mission has this id are highlighted; none when no mission has it.
    void setSelectedId(const std::optional<QString> &id);

    // Every row made so far, in view or kept for later.
    QList<ActivityRow *> rows() const { return m_pool; }
    // The headings in view, top to bottom.
    QList<Label2 *> headingsInView() const;
    // The row showing the mission at `index` in the history, when that mission is in view.
    ActivityRow *rowAt(qsizetype index) const;
    bool isHighlighted(qsizetype index) const;
    // Scrolls just far enough to show the whole row of the mission at `index`.
    void reveal(qsizetype index);
    // How far down the list the line at `line` starts.
    int lineTop(qsizetype line) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void recordClicked(const QString &id);
    void deleteRequested(const QString &id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int rowHeight() const;
    int headingHeight() const;
    int lineHeight(qsizetype line) const;
    // The line under a point `y` of the content, or -1.
    qsizetype lineAtContent(int y) const;
    qsizetype lineOfIndex(qsizetype index) const;
    QRect lineRect(qsizetype line) const;
    // Works out where each line starts; after the lines or the heights change.
    void measure();
    // Puts a row or heading on every line in view and hides the rest.
    void layOutRows();
    void updateScrollRange();
    // Tells a reader which of the rows on screen shows the selected mission.
    void markSelectedRows();
    void ensurePoolSize(qsizetype size);
    void ensureHeadingPoolSize(qsizetype size);
    // Up and Down move the selection, Delete asks to delete; true when the key was one of them.
    bool handleKey(const QKeyEvent *event, ActivityRow *row);
    void moveSelection(int step);

    QList<MissionRecord> m_history;
    QList<Line> m_lines;
    // Where each line starts, and after the last the whole height.
    QList<int> m_tops;
    // For each line, its number among the lines of its kind: rows and headings each go
    // through their own pool.
    QList<qsizetype> m_ordinal;
    std::optional<QString> m_selectedId;
    // The row in slot k shows the row line whose ordinal o has o % pool size == k; m_bound[k]
    // is that line, or -1 while the row is out of use. The same for the headings.
    QList<ActivityRow *> m_pool;
    QList<qsizetype> m_bound;
    QList<Label2 *> m_headingPool;
    QList<qsizetype> m_headingBound;
    int m_rowHeight = 0;
    int m_headingHeight = 0;
};
