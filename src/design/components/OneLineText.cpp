/*
 * Draws one line of text, measuring it once and shortening it only when the widget is narrower
 * than the text. The measured width sits in a cache that setText() clears. The size hints, the
 * fitting test and painting all read it, so they agree on whether the text fits.
 */
#include "design/components/OneLineText.h"

#include "design/TabularText.h"
#include "design/accessibility/AccessibleRole.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

OneLineText::OneLineText(const QString &text, const QFont &font, const QColor &color, Digits digits,
                         QWidget *parent)
    : QWidget(parent)
    , m_font(font)
    , m_color(color)
    , m_digits(digits)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    AccessibleRole::set(this, QAccessible::StaticText);
    setAccessibleName(text);
}

void OneLineText::setText(const QString &text)
{
    if (text == m_text)
        return;
    // Taken before m_text changes. Hints are whole pixels, so a text going from 40.2 to 40.8 wide
    // (both 41) repaints without a new layout pass.
    const QSize before = sizeHint();
    m_text = text;
    // Has to come before the next sizeHint(), which would otherwise return the old text's width
    // and hide the change.
    m_naturalWidth.reset();
    setAccessibleName(text);
    if (sizeHint() != before)
        updateGeometry();
    update();
}

qreal OneLineText::naturalWidth() const
{
    if (!m_naturalWidth) {
        m_naturalWidth = m_digits == Digits::tabular
                             ? TabularText::width(m_font, m_text)
                             : QFontMetricsF(m_font).horizontalAdvance(m_text);
    }
    return *m_naturalWidth;
}

QSize OneLineText::sizeHint() const
{
    return {qCeil(naturalWidth()), qCeil(QFontMetricsF(m_font).height())};
}

QSize OneLineText::minimumSizeHint() const
{
    const QFontMetricsF metrics(m_font);
    // A text narrower than the ellipsis asks only for its own width.
    return {qMin(qCeil(naturalWidth()), qCeil(metrics.horizontalAdvance(u'\u2026'))),
            qCeil(metrics.height())};
}

QString OneLineText::fitted() const
{
    if (naturalWidth() <= width())
        return m_text;
    // Elision measures plain advances, not equal digit cells: a text 52 wide in cells but 48
    // without them comes back whole at width 50.
    return QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight, width());
}

QList<ShownText::Piece> OneLineText::shownTexts() const
{
    return {{m_text, fitted()}};
}

void OneLineText::paintEvent(QPaintEvent *)
{
    const QFontMetricsF metrics(m_font);
    const QPointF origin(0, qRound((height() - metrics.height()) / 2 + metrics.ascent()));
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(m_color);
    if (naturalWidth() <= width()) {
        if (m_digits == Digits::tabular)
            TabularText::draw(painter, origin, m_text);
        else
            painter.drawText(origin, m_text);
        return;
    }
    // Squeezed: the digits give up their cells before any of the text is lost.
    painter.drawText(origin, fitted());
}
