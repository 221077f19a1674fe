/*
 * Paints a checkable button as a rounded chip. The base class keeps the checked, pressed and focus
 * state and handles clicks and keys; the state added here is a hover flag, which the enter and
 * leave handlers set before asking for a repaint. Each paint works out colours, opacity and focus
 * ring afresh. Measuring and painting share one font, so the width asked for fits the text drawn.
 */
#include "screens/settings/DayChip.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {

constexpr int paddingX = SBMetrics::space8;
constexpr int chipHeight = 26;
constexpr qreal textSize = 11.5;
constexpr qreal radius = SBMetrics::radiusMedium;

QFont chipFont()
{
    return SBFont::text(textSize, SBFont::Weight::semibold);
}

} // namespace

DayChip::DayChip(const QString &shortName, const QString &fullName, QWidget *parent)
    : QAbstractButton(parent)
{
    // Checkable before anything asks for the accessible interface, so it reports a check box.
    setCheckable(true);
    setText(shortName);
    setAccessibleName(fullName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize DayChip::sizeHint() const
{
    // Rounded up so that a fraction of a pixel does not clip the name: an advance of 22.3 counts
    // as 23, plus the padding on both sides.
    return {qCeil(QFontMetricsF(chipFont()).horizontalAdvance(text())) + 2 * paddingX, chipHeight};
}

QSize DayChip::minimumSizeHint() const
{
    return sizeHint();
}

void DayChip::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DayChip::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void DayChip::paintEvent(QPaintEvent *)
{
    const bool on = isChecked();
    const bool focusShown = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    // Checked wins over hover, so a chip that is on looks the same under the pointer, and a
    // disabled chip shows no hover.
    const QColor fill = on ? SB::teal : m_hovered && isEnabled() ? SB::rule2 : SB::panel;
    const QColor ink = on ? SB::white : SB::body;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(!isEnabled() ? SBMetrics::disabledOpacity
                       : isDown()   ? SBMetrics::pressedOpacity
                                    : 1.0);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, radius, radius);
    if (focusShown) {
        // A pen is centred on its path, so without the inset half the ring would be clipped; a
        // ring 2 wide moves in by 1.
        const qreal inset = SBMetrics::focusRingWidth / 2;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(SB::blue, SBMetrics::focusRingWidth));
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius,
                                radius);
    }
    painter.setFont(chipFont());
    painter.setPen(ink);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
