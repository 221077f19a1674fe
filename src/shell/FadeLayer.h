#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

class QVariantAnimation;

// A layer over the whole window that fades its content in and out (optionally growing from a
// slightly smaller scale). While it animates it paints a picture of the content, so the
// content itself never lays out or repaints mid-fade. Skips the animation when the desktop
// turns animations off. The content is made the first time the layer is shown.
//
// A layer that goes while its content has the keyboard's focus keeps the focus on itself
// through the fade, then offers it on (focusReleased) before it is gone.
class FadeLayer : public QWidget {
    Q_OBJECT

public:
    enum class Transition { fade, immediate };

    FadeLayer(std::function<QWidget *(QWidget *parent)> makeContent, int durationMs,
              qreal fromScale, QWidget *parent);

    void setShown(bool shown, Transition transition = Transition::fade);
    bool isShown() const { return m_shown; }
    // Null until the layer has first been shown.
    QWidget *content() const { return m_content; }
    // Fully shown: nothing under the layer can be seen if its content is opaque.
    bool isCovering() const { return m_covering; }

Q_SIGNALS:
    void coveringChanged(bool covering);
    // The layer is going with the focus: whoever takes it should, or it goes to the parent.
    void focusReleased();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void finish();
    void setCovering(bool covering);

    std::function<QWidget *(QWidget *parent)> m_makeContent;
    QWidget *m_content = nullptr;
    QVariantAnimation *m_animation;
    const qreal m_fromScale;
    QPixmap m_picture;
    qreal m_progress = 0;
    bool m_shown = false;
    bool m_covering = false;
};
