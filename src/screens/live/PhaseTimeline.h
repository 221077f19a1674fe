#pragma once

#include "model/Phase.h"

#include <QFont>
#include <QWidget>

// How far the mission has come: six labelled bars in a row, the steps before the current one
// lit, the current one in the dark gradient, the later ones faint. While docked no step is
// current and every step shows as still to come.
class PhaseTimeline : public QWidget {
    Q_OBJECT

public:
    explicit PhaseTimeline(QWidget *parent);

    // Repaints only when the highlighted step moves.
    void setPhase(Phase phase);
    // The step the phase makes current, or -1 when none does (docked).
    int currentIndex() const;
    // What a reader hears: "Step 4 of 6: Following".
    static QString spokenProgress(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QFont m_titleFont;
    Phase m_phase = Phase::docked;
};
