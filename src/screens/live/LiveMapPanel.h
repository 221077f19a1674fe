#pragma once

#include "model/LiveState.h"
#include "model/Settings.h"

#include <QPixmap>
#include <QWidget>

class PhaseTimeline;
class SiteMap;

// The picture of the live page: the labelled site map at the largest size its aspect allows,
// in a faint rounded outline, with the phase timeline right under it. Spare height stays
// below the timeline, so the two read as one block at the top of the column.
class LiveMapPanel : public QWidget {
    Q_OBJECT

public:
    explicit LiveMapPanel(QWidget *parent);

    void setState(const LiveState &state, const SafetySettings &settings);
    // The drone's place is only the last one known: contact is lost.
    void setDroneStale(bool stale);
    // No live picture yet: the plan alone, dimmed.
    void setPlanOnly(bool planOnly);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Height per width of the map's drawing.
    qreal mapAspect() const;
    void place();
    // The faint rounded outline of a frame of `size`, on a transparent ground.
    static QPixmap outline(QSize size, qreal devicePixelRatio);

    SiteMap *m_map;
    PhaseTimeline *m_timeline;
    qreal m_aspect = 0;
    QRect m_frame;
    QPixmap m_outline;
};
