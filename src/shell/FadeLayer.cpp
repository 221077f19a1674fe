/*
 * Fades a content widget in and out, painting a scaled snapshot of it in place of the live widget
 * while the animation runs. setShown() takes the snapshot and starts the animation, whose values
 * drive m_progress and repaints. finish() drops the snapshot, then either shows the live content
 * or hides the whole layer.
 */
#include "shell/FadeLayer.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QVariantAnimation>

FadeLayer::FadeLayer(std::function<QWidget *(QWidget *parent)> makeContent, int durationMs,
                     qreal fromScale, QWidget *parent)
    : QWidget(parent)
    , m_makeContent(std::move(makeContent))
    , m_animation(new QVariantAnimation(this))
    , m_fromScale(fromScale)
{
    hide();
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, &FadeLayer::finish);
}

void FadeLayer::setShown(bool shown, Transition transition)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (!m_content) {
        // Made at the first change and kept, so later fades reuse the same widget.
        m_content = m_makeContent(this);
        m_content->hide();
    }
    // The end of covering is announced before the fade out starts, while its beginning waits for
    // finish().
    if (!shown)
        setCovering(false);
    raise();
    show();
    m_content->resize(size());
    if (transition == Transition::immediate
        || style()->styleHint(QStyle::SH_Widget_Animation_Duration, nullptr, this) == 0) {
        m_progress = shown ? 1 : 0;
        finish();
        return;
    }
    // Grabbed after the resize, so the picture has the layer's size.
    m_picture = m_content->grab();
    // Hiding a focused widget would move focus on as if the user pressed Tab; the layer holds
    // it until it has faded out.
    if (!shown && m_content->isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
    m_content->hide();
    // A fade turned round midway goes on from where it stands: hidden at 0.4, it runs from 0.4 to
    // 0 rather than jumping to 1.
    const qreal from =
        m_animation->state() == QAbstractAnimation::Running ? m_progress : (shown ? 0 : 1);
    m_animation->stop();
    m_animation->setStartValue(from);
    m_animation->setEndValue(shown ? 1.0 : 0.0);
    m_animation->start();
}

void FadeLayer::finish()
{
    m_picture = QPixmap();
    if (m_shown) {
        m_content->show();
        m_content->setFocus(Qt::OtherFocusReason);
        setCovering(true);
        return;
    }
    // Hiding a focused widget would move focus on as if the user pressed Tab, and the next
    // control would show a keyboard focus ring nobody asked for.
    const auto holdsFocus = [this] {
        QWidget *focused = QApplication::focusWidget();
        return focused && (focused == this || isAncestorOf(focused));
    };
    // Asked twice on purpose: a listener to focusReleased() may move the focus itself, and the
    // parent takes it only if none did.
    if (holdsFocus())
        Q_EMIT focusReleased();
    if (holdsFocus() && parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
    m_content->hide();
    hide();
}

void FadeLayer::setCovering(bool covering)
{
    if (covering == m_covering)
        return;
    m_covering = covering;
    Q_EMIT coveringChanged(covering);
}

void FadeLayer::resizeEvent(QResizeEvent *)
{
    if (m_content)
        m_content->resize(size());
}

void FadeLayer::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_progress);
    // With m_fromScale at 0.9, half progress gives 0.9 + 0.1 * 0.5 = 0.95; the translations around
    // it keep the centre fixed.
    const qreal scale = m_fromScale + (1 - m_fromScale) * m_progress;
    painter.translate(rect().center());
    painter.scale(scale, scale);
    painter.translate(-rect().center());
    painter.drawPixmap(rect(), m_picture);
}
