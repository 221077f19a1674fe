#pragma once

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

// A layer over the whole window that fades its content in and out (optionally growing from a
// slightly smaller scale). While it animates it paints a picture of the content, so the
// content itself never lays out or repaints mid-fade. Skips the animation when the desktop
// turns animations off.
class FadeLayer : public QWidget {
    Q_OBJECT

public:
    FadeLayer(QWidget *content, int durationMs, qreal fromScale, QWidget *parent);

    void setShown(bool shown);
    bool isShown() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void finish();

    QWidget *m_content;
    QVariantAnimation *m_animation;
    const qreal m_fromScale;
    QPixmap m_picture;
    qreal m_progress = 0;
    bool m_shown = false;
};
