#pragma once

#include "model/LiveState.h"
#include "model/Settings.h"

#include <QPixmap>
#include <QWidget>

class PhaseTimeline;
class SiteMap;

// The picture of the live page: the labelled site map as wide as the column, at its aspect, in
// a faint rounded outline, with the phase timeline right under it. Given less height than that,
// the map shrinks to fit it, centred across.
class LiveMapPanel : public QWidget {
    Q_OBJECT

public:
    explicit LiveMapPanel(QWidget *parent);

    void setState(const LiveState &state, const SafetySettings &settings);
    // The drone's place is only the last one known: contact is lost.
    void setDroneStale(bool stale);
    // No live picture yet: the plan alone, dimmed.
    void setPlanOnly(bool planOnly);

    // The width the phase timeline's titles take with their full spacing.
    int timelineWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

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
