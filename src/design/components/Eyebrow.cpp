#include "design/components/Eyebrow.h"

#include "design/SB.h"
#include "design/SBFont.h"

#include <QFontMetricsF>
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

QFont eyebrowFont()
{
    return SBFont::tracked(SBFont::text(fontSize, SBFont::Weight::semibold), trackingPt);
}

} // namespace

Eyebrow::Eyebrow(const QString &text, Surface surface, QWidget *parent)
    : QWidget(parent)
    , m_font(eyebrowFont())
    , m_surface(surface)
    , m_text(text)
    , m_shown(text.toUpper())
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void Eyebrow::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_shown = text.toUpper();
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
    const QFontMetricsF metrics(m_font);
    return {qCeil(haloDiameter + spacing + metrics.horizontalAdvance(m_shown)),
            qCeil(qMax(haloDiameter, metrics.height()))};
}

QSize Eyebrow::minimumSizeHint() const
{
    return sizeHint();
}

int Eyebrow::firstBaseline() const
{
    const QFontMetricsF metrics(m_font);
    return qRound((sizeHint().height() - metrics.height()) / 2 + metrics.ascent());
}

void Eyebrow::paintEvent(QPaintEvent *)
{
    const bool dark = m_surface == Surface::dark;
    const QColor halo = dark ? SB::withOpacity(SB::dTeal, darkHaloOpacity) : SB::dotBg;
    const QColor dot = m_color.value_or(dark ? SB::dTeal : SB::dot);
    const QColor text = dark ? SB::dLabel : SB::body;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre(haloDiameter / 2, height() / 2.0);
    painter.setBrush(halo);
    painter.drawEllipse(centre, haloDiameter / 2, haloDiameter / 2);
    painter.setBrush(dot);
    painter.drawEllipse(centre, dotDiameter / 2, dotDiameter / 2);

    const QFontMetricsF metrics(m_font);
    const qreal textX = haloDiameter + spacing;
    const qreal baseline = qRound((height() - metrics.height()) / 2 + metrics.ascent());
    painter.setFont(m_font);
    painter.setPen(text);
    painter.drawText(QPointF(textX, baseline),
                     metrics.elidedText(m_shown, Qt::ElideRight, width() - textX));
}
