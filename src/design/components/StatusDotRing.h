#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QWidget>

// The pulse of a StatusDot: a ring that grows from 0.7 to 1.5 times the dot's frame while it
// fades out, over and over. It reaches beyond the dot's 14-point frame, so it is a separate,
// click-through widget laid over the dot's surroundings; the dot keeps its own small footprint
// in layouts. With the desktop's animations off the ring rests at its starting size.
class StatusDotRing : public QWidget {
    Q_OBJECT

public:
    explicit StatusDotRing(QWidget *parent);
    ~StatusDotRing() override;

    void setColor(QColor color);
    // The square the ring needs around a dot frame of `frame` points.
    static int extent(int frame);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool animationsEnabled() const;
    // Frame `index` of the pulse at `devicePixelRatio`, drawn the first time it is needed:
    // the pulse shows the same frames over and over for as long as it runs.
    const QPixmap &frame(int index, qreal devicePixelRatio);
    void drawRing(QPainter &painter, qreal progress) const;

    QColor m_color;
    QList<QPixmap> m_frames;
    QSize m_framePixels;
    qreal m_frameRatio = 0;
    qint64 m_startMs = 0;
    bool m_animated = false;
};
