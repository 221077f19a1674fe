/*
 * Draws a checkable button as a sliding switch. A change of the checked state emits toggled, which
 * runs slideTo; that either jumps the knob or starts m_slide, whose values arrive in
 * setKnobPosition. There m_position is stored and a repaint requested, and paintEvent derives both
 * the knob's place and the strength of the tint from it.
 */
#include "design/components/ToggleSwitch.h"

#include "design/SB.h"
#include "design/SBMetrics.h"
#include "design/components/FocusRing.h"

#include <QPainter>
#include <QStyle>
#include <QVariantAnimation>

//   focus ring 2, 1 clear of the track
//   ╭───────────────────╮
//   │ 2 (●)             │  track 32 × 18, knob 14, 2 inside the track
//   ╰───────────────────╯
namespace {

constexpr qreal trackWidth = 32;
constexpr qreal trackHeight = 18;
constexpr qreal knobInset = 2;
// 18 - 2 * 2 = 14, which leaves the same gap above and below the knob.
constexpr qreal knobDiameter = trackHeight - 2 * knobInset;
// Room for the focus ring around the track.
constexpr int margin = int(SBMetrics::focusRingGap + SBMetrics::focusRingWidth);
constexpr qreal shadowOffsetY = 0.75;
constexpr qreal shadowSpread = 1;
constexpr qreal shadowOpacity = 0.1;
constexpr qreal shadowCoreOpacity = 0.16;
constexpr int slideMs = 120;

} // namespace

ToggleSwitch::ToggleSwitch(const QString &accessibleTitle, QWidget *parent)
    : QAbstractButton(parent)
    , m_slide(new QVariantAnimation(this))
{
    // Checkable before anything asks for the accessible interface, so it reports a check box.
    setCheckable(true);
    setAccessibleName(accessibleTitle);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_slide->setDuration(slideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setKnobPosition(value.toReal()); });
    connect(this, &QAbstractButton::toggled, this, &ToggleSwitch::slideTo);
}

QSize ToggleSwitch::sizeHint() const
{
    // The ring's gap of 1 and width of 2 make a margin of 3 on each side, so the whole widget is
    // 38 × 24.
    return {int(trackWidth) + 2 * margin, int(trackHeight) + 2 * margin};
}

QSize ToggleSwitch::minimumSizeHint() const
{
    return sizeHint();
}

void ToggleSwitch::slideTo(bool on)
{
    const qreal target = on ? 1 : 0;
    // Stopped first, so that a slide still running cannot move the knob again after a jump.
    m_slide->stop();
    const bool animate =
        isVisible() && style()->styleHint(QStyle::SH_Widget_Animation_Duration, nullptr, this) > 0;
    if (!animate) {
        setKnobPosition(target);
        return;
    }
    // Starting from where the knob stands lets a toggle in mid-slide turn it back without a leap.
    m_slide->setStartValue(m_position);
    m_slide->setEndValue(target);
    m_slide->start();
}

void ToggleSwitch::setKnobPosition(qreal position)
{
    if (position == m_position)
        return;
    m_position = position;
    update();
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    const bool focusRing = FocusRing::shown(this);
    const QRectF track((width() - trackWidth) / 2, (height() - trackHeight) / 2, trackWidth,
                       trackHeight);
    const qreal trackRadius = trackHeight / 2;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : SBMetrics::disabledOpacity);
    painter.setPen(Qt::NoPen);

    // The tint fades in as the knob travels, so a half-way knob sits on a half-tinted track.
    painter.setBrush(SB::rule);
    painter.drawRoundedRect(track, trackRadius, trackRadius);
    if (m_position > 0) {
        painter.setBrush(SB::withOpacity(SB::teal, m_position));
        painter.drawRoundedRect(track, trackRadius, trackRadius);
    }

    // 32 - 2 * 2 - 14 = 14: the knob's left edge runs from 2 to 16 inside the track, which leaves
    // 2 free at the far end too.
    const qreal travel = trackWidth - 2 * knobInset - knobDiameter;
    // A right-to-left layout mirrors the knob alone: off gives 1 - 0 = 1 and puts it at the right
    // end, while the tint still follows m_position.
    const qreal along = layoutDirection() == Qt::RightToLeft ? 1 - m_position : m_position;
    const QRectF knob(track.left() + knobInset + travel * along, track.top() + knobInset,
                      knobDiameter, knobDiameter);
    // The shadow is two ellipses, a wide faint one and a stronger one of the knob's size, both
    // moved down by 0.75. The knob is painted last to cover their middle.
    const QRectF shadow = knob.translated(0, shadowOffsetY);
    painter.setBrush(SB::withOpacity(SB::navy, shadowOpacity));
    painter.drawEllipse(shadow.adjusted(-shadowSpread, -shadowSpread, shadowSpread, shadowSpread));
    painter.setBrush(SB::withOpacity(SB::navy, shadowCoreOpacity));
    painter.drawEllipse(shadow);
    painter.setBrush(SB::white);
    painter.drawEllipse(knob);

    if (focusRing) {
        // A disabled switch takes no focus; the ring is never dimmed with it.
        painter.setOpacity(1);
        FocusRing::paintAround(painter, track, trackRadius);
    }
}
