/*
 * Draws a tool button as a filled panel with a label and a chevron, and opens its menu from the
 * mouse or the keyboard. The size hint and the label fitting add up the same paddings, gap and
 * chevron width, so at its hinted width the label is shown whole. Painting and shownTexts() both
 * take the label from fittedLabel(), so what is reported is what is drawn.
 */
#include "design/components/PullDownButton.h"

#include "design/SB.h"
#include "design/SBMetrics.h"
#include "design/accessibility/AccessibleRole.h"
#include "design/components/FocusRing.h"
#include "design/components/PageMenu.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr qreal paddingX = SBMetrics::space12;
constexpr int fixedHeight = SBMetrics::controlHeight;
constexpr qreal radius = SBMetrics::controlRadius;
constexpr qreal chevronGap = SBMetrics::space6;
constexpr qreal chevronWidth = 8;
constexpr qreal chevronHeight = 4.5;
constexpr qreal chevronStroke = 1.5;
constexpr qreal pressedOpacity = SBMetrics::pressedOpacity;
// As the app's other buttons: about half strength while disabled.
constexpr qreal disabledOpacity = SBMetrics::disabledOpacity;

enum class State { normal, pressed, disabled };

} // namespace

PullDownButton::PullDownButton(const QString &text, QWidget *parent)
    : QToolButton(parent)
{
    // A button that opens a menu, to a reader too; it opens from the keyboard as a menu
    // button does: Space, Return or Down.
    AccessibleRole::set(this, QAccessible::ButtonMenu);
    setText(text);
    setAccessibleName(text);
    // The button is the menu's parent because setMenu() does not take ownership; the menu is
    // deleted with the button.
    auto *menu = new QMenu(this);
    PageMenu::style(menu);
    setMenu(menu);
    setPopupMode(QToolButton::InstantPopup);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PullDownButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The keypad's Enter arrives with KeypadModifier set, so that one modifier is ignored. With
    // any other, such as Shift or Ctrl, the key goes on to QToolButton, as does Space.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down)
        && !(event->modifiers() & ~Qt::KeypadModifier)) {
        showMenu();
        return;
    }
    QToolButton::keyPressEvent(event);
}

QSize PullDownButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // A label 40.3 wide with paddings of 12 and a gap of 6 gives 24 + 40.3 + 6 + 8 = 78.3, rounded
    // up to 79 so the label is not elided for a fraction of a pixel.
    return {qCeil(2 * paddingX + metrics.horizontalAdvance(text()) + chevronGap + chevronWidth),
            fixedHeight};
}

QSize PullDownButton::minimumSizeHint() const
{
    return sizeHint();
}

QString PullDownButton::fittedLabel() const
{
    // Clamped at 0 because a button narrower than its paddings and chevron would leave negative
    // room.
    const qreal room = qMax(0.0, width() - 2 * paddingX - chevronGap - chevronWidth);
    return QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, room);
}

QList<ShownText::Piece> PullDownButton::shownTexts() const
{
    return {{text(), fittedLabel()}};
}

void PullDownButton::paintEvent(QPaintEvent *)
{
    const State state = !isEnabled() ? State::disabled : isDown() ? State::pressed : State::normal;
    const bool focusRing = FocusRing::shown(this);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(state == State::disabled  ? disabledOpacity
                       : state == State::pressed ? pressedOpacity
                                                 : 1.0);
    const QRectF frame(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(SB::panel);
    painter.drawRoundedRect(frame, radius, radius);
    if (focusRing)
        FocusRing::paintInside(painter, frame, radius);

    const QFontMetricsF metrics(font());
    const QString label = fittedLabel();
    painter.setPen(SB::ink);
    // The point is the text's baseline: the line is centred by its full height, then moved down by
    // the ascent and rounded to a whole pixel. The painter starts with the widget's font, the one
    // measured here.
    painter.drawText(
        QPointF(paddingX, qRound((height() - metrics.height()) / 2 + metrics.ascent())), label);

    // Follows the label as drawn, so the chevron stays one gap after an elided label too. At 34
    // high its top is at (34 - 4.5) / 2 = 14.75.
    const qreal x = paddingX + metrics.horizontalAdvance(label) + chevronGap;
    const qreal y = (height() - chevronHeight) / 2;
    QPainterPath chevron;
    chevron.moveTo(x, y);
    chevron.lineTo(x + chevronWidth / 2, y + chevronHeight);
    chevron.lineTo(x + chevronWidth, y);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(SB::muted, chevronStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(chevron);
}
