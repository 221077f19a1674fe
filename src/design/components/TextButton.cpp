/*
 * Paints a button as bare text, underlined on hover or keyboard focus and faded while disabled or
 * pressed. The size hint, the reported text and the painted text all measure with m_font, not the
 * widget's own font, so they agree on where the text is elided. The enter and leave events keep
 * m_hovered and ask for the repaint that shows it.
 */
#include "design/components/TextButton.h"

#include "design/SBMetrics.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

TextButton::TextButton(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
    : QAbstractButton(parent)
    , m_font(font)
    , m_color(color)
{
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TextButton::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    // Rounded up: a text 40.2 wide asks for 41, since 40 would elide it.
    return {qCeil(metrics.horizontalAdvance(text())), qCeil(metrics.height())};
}

QSize TextButton::minimumSizeHint() const
{
    return sizeHint();
}

QList<ShownText::Piece> TextButton::shownTexts() const
{
    return {{text(), QFontMetricsF(m_font).elidedText(text(), Qt::ElideRight, width())}};
}

void TextButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TextButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TextButton::paintEvent(QPaintEvent *)
{
    // Focus alone draws no underline; the window must also be marked as having had its focus moved
    // by keyboard.
    const bool focusShown = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    QFont font = m_font;
    font.setUnderline(isEnabled() && (m_hovered || focusShown));

    QPainter painter(this);
    painter.setOpacity(!isEnabled() ? SBMetrics::disabledOpacity
                       : isDown()   ? SBMetrics::pressedOpacity
                                    : 1.0);
    painter.setFont(font);
    painter.setPen(m_color);
    const QFontMetricsF metrics(m_font);
    painter.drawText(QPointF(0, qRound(metrics.ascent())),
                     metrics.elidedText(text(), Qt::ElideRight, width()));
}
