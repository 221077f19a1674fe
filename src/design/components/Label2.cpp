/*
 * Shows one line of small capitals, with CapsText measuring, shortening and drawing it. The
 * widget's hint is exactly the text's size, so setText() has to renew the layout as well as the
 * picture.
 */
#include "design/components/Label2.h"

#include "design/SB.h"
#include "design/accessibility/AccessibleRole.h"

#include <QPainter>
#include <QtMath>

namespace {

constexpr qreal fontSize = 10;
constexpr qreal trackingPt = 1.4;

} // namespace

Label2::Label2(const QString &text, Surface surface, QWidget *parent)
    : QWidget(parent)
    , m_surface(surface)
    , m_text(text, fontSize, trackingPt)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    AccessibleRole::set(this, QAccessible::StaticText);
    setAccessibleName(text);
}

void Label2::setText(const QString &text)
{
    // Nothing below runs when CapsText returns false, which spares the layout and the accessible
    // name a needless update.
    if (!m_text.setText(text))
        return;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize Label2::sizeHint() const
{
    return {qCeil(m_text.width()), qCeil(m_text.height())};
}

QSize Label2::minimumSizeHint() const
{
    return sizeHint();
}

int Label2::firstBaseline() const
{
    // The text starts at the widget's top edge, so its ascent alone gives the baseline;
    // paintEvent() draws on this same rounded value.
    return qRound(m_text.ascent());
}

QList<ShownText::Piece> Label2::shownTexts() const
{
    // Fitted to the current width, as paintEvent() does, so the answer changes when the widget is
    // resized.
    return {{m_text.caps(), m_text.fitted(width())}};
}

void Label2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_text.draw(painter, QPointF(0, firstBaseline()), width(),
                m_surface == Surface::dark ? SB::dLabel : SB::muted);
}
