#pragma once

#include "model/LaunchVerdict.h"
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

    void setState(const LiveState &state, const SafetySettings &settings);
    // No live picture has come yet: the drone, the cameras and the wind read "—"; who approves
    // is the user's own setting and stays.
    void showNothingKnown(const SafetySettings &settings);
    // The figures are only the last ones known: dimmed.
    void setStale(bool stale);
    // Short of "Ready to fly", the drone's line gives the verdict's first reason instead of the
    // battery and signal.
    void setReadiness(const LaunchVerdict &readiness);

    const StatusFigure *figure(Figure which) const;

private:
    StatusFigure *at(Figure which) const { return m_figures[static_cast<std::size_t>(which)]; }
    void showDroneDetail();

    std::array<StatusFigure *, 4> m_figures{};
    QString m_droneLine;
    LaunchVerdict m_readiness;
};
