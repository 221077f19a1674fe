/*
 * Draws a dot in a halo followed by a single line of capitals. CapsText measures, shortens and
 * draws the text, while this widget reserves the 18 points before it and centres both parts on the
 * row. A new text changes the size hint and the accessible name; a new colour only needs a
 * repaint.
 */
#include "design/components/Eyebrow.h"

#include "design/SB.h"
#include "design/accessibility/AccessibleRole.h"

#include <QPainter>
#include <QtMath>

// ( halo 11 ( dot 4.5 ) ) ─ 7 ─ TEXT
// Everything is centred on the row's middle; the row is as tall as the taller of halo and text.
namespace {

constexpr qreal haloDiameter = 11;
constexpr qreal dotDiameter = 4.5;
constexpr qreal spacing = 7;
constexpr qreal fontSize = 10.5;
constexpr qreal trackingPt = 1.7;
constexpr qreal darkHaloOpacity = 0.18;

} // namespace

Eyebrow::Eyebrow(const QString &text, Surface surface, QWidget *parent)
    : QWidget(parent)
    , m_surface(surface)
    , m_text(text, fontSize, trackingPt)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    AccessibleRole::set(this, QAccessible::StaticText);
    setAccessibleName(text);
}

void Eyebrow::setText(const QString &text)
{
    // False from CapsText ends the call before the name, the layout or the picture is touched.
    if (!m_text.setText(text))
        return;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void Eyebrow::setColor(std::optional<QColor> color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QSize Eyebrow::sizeHint() const
{
    return {qCeil(haloDiameter + spacing + m_text.width()),
            qCeil(qMax(haloDiameter, m_text.height()))};
}

QSize Eyebrow::minimumSizeHint() const
{
    return sizeHint();
}

int Eyebrow::firstBaseline() const
{
    // Works from the hint's height, while paintEvent() uses the real one; the fixed vertical
    // policy keeps the two equal in a layout. For a text 9 high with an ascent of 7, the halo
    // makes the row 11, and the baseline is (11 - 9) / 2 + 7 = 8.
    return qRound((sizeHint().height() - m_text.height()) / 2 + m_text.ascent());
}

QList<ShownText::Piece> Eyebrow::shownTexts() const
{
    // The same room as paintEvent() gives the text: a widget 100 wide leaves it 82. Change both
    // together.
    return {{m_text.caps(), m_text.fitted(width() - haloDiameter - spacing)}};
}

void Eyebrow::paintEvent(QPaintEvent *)
{
    const bool dark = m_surface == Surface::dark;
    const QColor halo = dark ? SB::withOpacity(SB::dTeal, darkHaloOpacity) : SB::dotBg;
    const QColor dot = m_color.value_or(dark ? SB::dTeal : SB::dot);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre(haloDiameter / 2, height() / 2.0);
    painter.setBrush(halo);
    painter.drawEllipse(centre, haloDiameter / 2, haloDiameter / 2);
    painter.setBrush(dot);
    painter.drawEllipse(centre, dotDiameter / 2, dotDiameter / 2);

    const qreal textX = haloDiameter + spacing;
    const qreal baseline = qRound((height() - m_text.height()) / 2 + m_text.ascent());
    m_text.draw(painter, QPointF(textX, baseline), width() - textX, dark ? SB::dLabel : SB::body);
}
