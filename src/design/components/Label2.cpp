#include "design/components/Label2.h"

#include "design/SB.h"
#include "design/SBFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {

constexpr qreal fontSize = 10;
constexpr qreal trackingPt = 1.4;

QFont labelFont()
{
    return SBFont::tracked(SBFont::text(fontSize, SBFont::Weight::semibold), trackingPt);
}

} // namespace

Label2::Label2(const QString &text, Surface surface, QWidget *parent)
    : QWidget(parent)
    , m_font(labelFont())
    , m_surface(surface)
    , m_text(text)
    , m_shown(text.toUpper())
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void Label2::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_shown = text.toUpper();
    m_sizeHint.reset();
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize Label2::sizeHint() const
{
    if (!m_sizeHint) {
        const QFontMetricsF metrics(m_font);
        m_sizeHint = QSize(qCeil(metrics.horizontalAdvance(m_shown)), qCeil(metrics.height()));
    }
    return *m_sizeHint;
}

QSize Label2::minimumSizeHint() const
{
    return sizeHint();
}

int Label2::firstBaseline() const
{
    return qRound(QFontMetricsF(m_font).ascent());
}

void Label2::paintEvent(QPaintEvent *)
{
    const QColor color = m_surface == Surface::dark ? SB::dLabel : SB::muted;
    const QFontMetricsF metrics(m_font);

    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(color);
    painter.drawText(QPointF(0, firstBaseline()),
                     metrics.elidedText(m_shown, Qt::ElideRight, width()));
}
