/*
 * Draws a line edit's ground, border and magnifying glass, and leaves the text, cursor and clear
 * button to QLineEdit. The constructor makes the base colour clear and sets text margins so that
 * the two layers fit: paintEvent paints the ground first and the base class then draws over it.
 * Focus decides whether the border or the focus ring appears.
 */
#include "design/components/SearchField.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/FocusRing.h"
#include "design/components/PageMenu.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr qreal fontSize = 13;
constexpr qreal glyphLeft = SBMetrics::space12;
constexpr qreal glyphSize = 13;
constexpr qreal glyphStroke = 1.5;
// With the gaps drawn in the header, 12 + 13 + 8 gives a left text margin of 33, which keeps the
// text off the glyph.
constexpr int textLeft = int(glyphLeft + glyphSize + SBMetrics::space8);
constexpr int textRight = SBMetrics::space6;
constexpr int narrowest = 160;
constexpr int preferred = 280;

} // namespace

SearchField::SearchField(const QString &placeholder, QWidget *parent)
    : QLineEdit(parent)
{
    PageMenu::styleContextMenus(this);
    setFont(SBFont::text(fontSize));
    setFrame(false);
    setPlaceholderText(placeholder);
    setAccessibleName(placeholder);
    setClearButtonEnabled(true);
    setTextMargins(textLeft, 0, textRight, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The field paints its own ground; the line edit's own stays clear.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, SB::clear);
    palette.setColor(QPalette::Text, SB::ink);
    palette.setColor(QPalette::PlaceholderText, SB::muted);
    setPalette(palette);
}

QSize SearchField::sizeHint() const
{
    return {preferred, SBMetrics::controlHeight};
}

QSize SearchField::minimumSizeHint() const
{
    return {narrowest, SBMetrics::controlHeight};
}

void SearchField::keyPressEvent(QKeyEvent *event)
{
    // Escape is used up here just while there is text to clear; in an empty field it goes on to
    // the base class.
    if (event->key() == Qt::Key_Escape && !text().isEmpty()) {
        clear();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SearchField::paintEvent(QPaintEvent *event)
{
    {
        // This painter must be gone before QLineEdit::paintEvent opens its own on the same widget,
        // hence the inner block.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        const qreal inset = SBMetrics::borderWidth / 2;
        painter.setPen(hasFocus() ? Qt::NoPen : QPen(SB::rule, SBMetrics::borderWidth));
        painter.setBrush(SB::white);
        painter.drawRoundedRect(frame.adjusted(inset, inset, -inset, -inset),
                                SBMetrics::controlRadius, SBMetrics::controlRadius);
        if (hasFocus())
            FocusRing::paintInside(painter, frame, SBMetrics::controlRadius);

        // A lens and its handle.
        const qreal lens = glyphSize * 0.72;
        const QRectF circle(glyphLeft, (height() - glyphSize) / 2, lens, lens);
        painter.setPen(QPen(SB::muted, glyphStroke, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
        // The lens is 13 * 0.72 = 9.36 wide, so its radius is 4.68. A reach of 3.31 both right and
        // down is 4.68 along the diagonal, which starts the handle on the rim.
        const qreal reach = lens * 0.35355; // half the lens along its diagonal
        const QPointF from = circle.center() + QPointF(reach, reach);
        painter.drawLine(from, QPointF(glyphLeft + glyphSize, circle.top() + glyphSize));
    }
    QLineEdit::paintEvent(event);
}
