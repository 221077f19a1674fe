#pragma once

#include "model/LiveState.h"
#include "model/Settings.h"

#include <QWidget>

#include <array>

class StatusFigure;

// The overview's strip of key figures between two hairlines: the drone's picture, then the
// drone, the cameras, the wind and who approves launches, with thin dividers between them.
//
//   ─────────────────────────────────────────────────────────────────────
//   16 above and below
//   [drone 92 × 64] 12 DRONE        24 │ 24 CAMERAS   24 │ 24 WIND … │ APPROVAL
//                      On its pad         3 of 3 online     …
//                      92% battery …      Unknown faces …   …
//   ─────────────────────────────────────────────────────────────────────
//
// On a narrow page the dividers close in, and then the figures go two to a row
// (StatusStripLayout), so that no figure is cut short.
class StatusStrip : public QWidget {
    Q_OBJECT

public:
    enum class Figure { drone, cameras, wind, approval };

    explicit StatusStrip(QWidget *parent);

    void setState(const LiveState &state, const Settings &settings);

    const StatusFigure *figure(Figure which) const;

private:
    std::array<StatusFigure *, 4> m_figures{};
};
