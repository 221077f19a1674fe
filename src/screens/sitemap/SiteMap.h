#pragma once

#include "model/LiveState.h"
#include "model/MissionRecord.h"
#include "model/ReplayTiming.h"
#include "model/Settings.h"
#include "screens/sitemap/SiteMapLayers.h"
#include "screens/sitemap/SiteMapLivePainter.h"
#include "screens/sitemap/SiteMapPlayedLayer.h"
#include "screens/sitemap/SiteMapReplayMoment.h"
#include "screens/sitemap/SiteMapReplayPainter.h"
#include "screens/sitemap/SiteMapScene.h"

#include <QBasicTimer>
#include <QPoint>
#include <QRegion>
#include <QWidget>

#include <optional>

// The grounds from above: the plan, the boundary and its buffer, the cameras and their fields
// of view, the pad, the trails, the pulsing visitor and the drone. Live, it animates (at most
// 30 frames a second, and only while something on it moves); given a finished mission it
// replays that mission's paths as a still picture. It keeps the site's aspect ratio inside
// the space it is given.
//
// Given more room than its aspect ratio fills (a layout that ignores heightForWidth), it draws
// the map as the largest rectangle of that ratio centred in the widget, and leaves the rest
// unpainted, so the parent's background shows there; see mapRect(). Hidden, it does no work.
class SiteMap : public QWidget {
    Q_OBJECT

public:
    explicit SiteMap(QWidget *parent);
    ~SiteMap() override;

    // Repaints only when something the map draws changed.
    void setState(const LiveState &state, const SafetySettings &settings);
    // A finished mission to replay instead of the live trails and visitor; none for live.
    // Another mission (or none) shows its still picture, whatever replay time was set.
    void setReplay(const std::optional<MissionRecord> &record);
    // Seconds from the replayed mission's start: the paths up to then drawn at their replay
    // opacity and the rest faint, the visitor and the drone where they were then, and the
    // visitor's marks once reached. None for the still picture of the whole mission.
    void setReplayTime(std::optional<double> second);
    std::optional<double> replayTime() const { return m_replaySecond; }
    void setShowLabels(bool show);
    // The drone's place is only the last one known (contact is lost): its glyph is faded.
    void setDroneStale(bool stale);
    // No live picture has come yet: the plan alone, dimmed, without the drone, the cameras,
    // the visitor or any trail, since none of them would be true.
    void setPlanOnly(bool planOnly);
    bool planOnly() const { return m_planOnly; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // Where in the widget the map is drawn (the whole widget when it has the site's ratio).
    QRect mapRect() const;

Q_SIGNALS:
    // A single click anywhere on the map.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    void rebuildScene();
    // Paints `region` now, or with the next frame when one is already on its way, so changes
    // arriving faster than the frame rate share frames.
    void scheduleFrame(const QRegion &region);
    // Where the drone and the visitor, with their labels, lines and rings, are drawn.
    QRegion liveRegion();
    // Whether the labels of the layers stay where they are for `scene`: the drone or the
    // visitor coming into their way moves them.
    bool layerLabelsKept(const SiteMapScene &scene);
    // Where the replay's paths are played between two of its moments.
    QRegion playedRegion(double from, double to) const;
    void startAnimationIfNeeded();
    bool isAnimating() const;
    double aspectRatio() const;

    LiveState m_state;
    SafetySettings m_settings;
    std::optional<MissionRecord> m_replay;
    ReplayTiming m_timing;
    std::optional<double> m_replaySecond;
    bool m_showLabels = true;
    bool m_droneStale = false;
    bool m_planOnly = false;

    SiteMapScene m_scene;
    SiteMapLayers m_layers;
    SiteMapLivePainter m_livePainter;
    std::optional<SiteMapReplayMoment> m_moment;
    SiteMapPlayedLayer m_played;
    SiteMapReplayPainter m_replayPainter;
    // Paces every repaint the map asks for itself: the animation's frames and the changes.
    QBasicTimer m_frameTimer;
    QRegion m_dueRegion;
    std::optional<QPoint> m_pressedAt;
};
