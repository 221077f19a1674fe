#pragma once

#include "LiveState.h"
#include "MissionRecord.h"
#include "Settings.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

// The grounds from above: the plan, the boundary and its buffer, the cameras and their fields
// of view, the pad, the trails, the pulsing visitor and the drone. Live, it animates (at most
// 30 frames a second, and only while something on it moves); given a finished mission it
// replays that mission's paths as a still picture. It keeps the site's aspect ratio inside
// the space it is given.
class SiteMap : public QWidget {
    Q_OBJECT

public:
    explicit SiteMap(QWidget *parent);
    ~SiteMap() override;

    // Repaints only when something the map draws changed.
    void setState(const LiveState &state, const Settings &settings);
    // A finished mission to replay instead of the live trails and visitor; none for live.
    void setReplay(const std::optional<MissionRecord> &record);
    void setShowLabels(bool show);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    // A single click anywhere on the map.
    void clicked();
};
