#pragma once

#include "design/components/ShownText.h"
#include "model/Phase.h"

#include <QFont>
#include <QList>
#include <QWidget>

// How far the mission has come: six labelled bars in a row, the steps before the current one
// lit, the current one in the dark gradient, the later ones faint. While docked no step is
// current and every step shows as still to come.
//
// The steps share the width evenly. Where an even share is too narrow for the longest title,
// each step takes its own title's width and the rest is shared out; then the gaps between the
// bars close up to 2 points; only past that are titles cut short.
class PhaseTimeline : public QWidget, public ShownText {
    Q_OBJECT

public:
    explicit PhaseTimeline(QWidget *parent);

    // Repaints only when the highlighted step moves.
    void setPhase(Phase phase);
    // The step the phase makes current, or -1 when none does (docked).
    int currentIndex() const;
    // What a reader hears: "Step 4 of 6: Following".
    static QString spokenProgress(int index);

    // The titles side by side, each with its full gap after it.
    int titlesWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QList<Piece> shownTexts() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Cell {
        qreal left;
        qreal width; // the bar's and the title's, without the gap after it
    };
    QList<Cell> cells() const;
    QString fittedTitle(int index, qreal width) const;

    const QFont m_titleFont;
    // The steps' titles in capitals and their widths, measured once.
    QList<QString> m_titles;
    QList<qreal> m_titleWidths;
    Phase m_phase = Phase::docked;
};
