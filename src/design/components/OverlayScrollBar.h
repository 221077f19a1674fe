#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;
class QKeyEvent;
class QScrollBar;
class QTimer;
class QVariantAnimation;

// The scroll indicator of every scrolling pane: a thin rounded thumb laid over the trailing edge
// of the pane's viewport, with no arrows and no groove. It takes no room, so a pane lays out at
// the same width whether or not it scrolls. It shows while the pane scrolls or the pointer comes
// into the pane and fades out a moment later (it just goes when the desktop turns animations
// off); under the pointer the thumb widens and can be dragged, and a press beside it pages.
//
// The pane's own vertical QScrollBar stays the model, hidden: wheel, touchpad, Page Up/Down
// and a focused child scrolled into view all move it as before, Home and End (which the pane
// itself leaves alone) move it to its ends, and this bar mirrors its range and value and sets
// the value when dragged.
//
//   │ ┃ │  thumb 6 wide (10 under the pointer), 3 from the edge, 3 from the ends
class OverlayScrollBar : public QWidget {
    Q_OBJECT

public:
    // Turns the area's own bars off and lays an overlay bar over its viewport. The area owns
    // the bar; call once per area, after the area has set up its scroll bar.
    static OverlayScrollBar *install(QAbstractScrollArea *area);

    // How long the bar stays after the last scroll or after the pointer leaves it.
    void setHideDelayMs(int delayMs);
    int hideDelayMs() const;

    // 1 while shown, falling to 0 as the bar fades out.
    qreal opacity() const { return m_opacity; }
    // Where the thumb is now, in this widget's coordinates.
    QRectF thumbRect() const;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    explicit OverlayScrollBar(QAbstractScrollArea *area);

    bool scrolls() const;
    // Home and End take the pane to its top and bottom; true when the key was one of them.
    bool scrollToAnEnd(const QKeyEvent *event);
    // Shows the bar at full strength and starts the wait before it fades.
    void flash();
    void scheduleHide();
    void fadeOut();
    void setOpacity(qreal opacity);
    void placeOverViewport();
    QRectF trackRect() const;
    qreal thumbLength() const;
    int valueAt(qreal thumbTop) const;

    QAbstractScrollArea *const m_area;
    QPointer<QScrollBar> m_source;
    QTimer *const m_hideTimer;
    QVariantAnimation *const m_fade;
    qreal m_opacity = 0;
    bool m_hovered = false;
    bool m_dragging = false;
    // While dragging, how far below the thumb's top the pointer took hold of it.
    qreal m_grabOffset = 0;
};
