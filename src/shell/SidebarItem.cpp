/*
 * Paints one navigation row by hand and turns clicks and keys into a change of section in the
 * store. A click does not mark the row itself: the store is told, and its sectionChanged signal
 * makes the rows redraw, so the store alone holds the selection. Only hover and visible focus are
 * kept here. The size hint, the title's place, the dot's place and the painting all build on the
 * same constants, so a change to one of these affects them together.
 */
#include "shell/SidebarItem.h"

#include "design/Icons.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/accessibility/AccessibleRole.h"
#include "design/components/FocusRing.h"
#include "design/components/StatusDot.h"
#include "store/AppStore.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

//  ┌ 10 ┬ icon 18 ┬ 11 ┬ title ─────────── (live dot) ┬ 10 ┐  34 high, radius 6
constexpr int sidePadding = 10;
constexpr int iconBox = 18;
constexpr qreal symbolSize = 15;
constexpr int iconGap = 11;
constexpr qreal titleSize = 13.5;
constexpr qreal markerWidth = 2.5;
constexpr qreal markerHeight = 16;
constexpr qreal markerShift = 1;
constexpr qreal selectedFill = 0.08;
constexpr qreal hoverFill = 0.04;
constexpr int dotBox = 14;

QFont titleFont(bool selected)
{
    return SBFont::text(titleSize, selected ? SBFont::Weight::semibold : SBFont::Weight::medium);
}

} // namespace

SidebarItem::SidebarItem(AppStore &store, Section section, QWidget *parent)
    : QAbstractButton(parent)
    , m_store(store)
    , m_section(section)
{
    AccessibleRole::set(this, QAccessible::PageTab);
    setText(title(section).toString());
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the row but a mouse click does not give it focus. The arrow keys still can, as
    // setFocus does not depend on this policy.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { m_store.setSection(m_section); });
    connect(&m_store, &AppStore::sectionChanged, this, &SidebarItem::showSelection);
    AccessibleRole::setSelected(this, isSelected());
    // The other rows keep a null m_liveDot. updateLiveDot is connected only here, so it needs no
    // null check, while resizeEvent, which runs for every row, does.
    if (section == Section::live) {
        m_liveDot = new StatusDot(SB::dTeal, this);
        m_liveDot->setPulsing(true);
        connect(&m_store, &AppStore::stateChanged, this, &SidebarItem::updateLiveDot);
        updateLiveDot();
    }
}

// Slot 0 holds the medium weight, slot 1 the semibold, each filled on first use. Nothing clears
// them, so the title must not change after the constructor has set it.
qreal SidebarItem::titleWidth(bool selected) const
{
    std::optional<qreal> &width = m_titleWidths[selected ? 1 : 0];
    if (!width)
        width = QFontMetricsF(titleFont(selected)).horizontalAdvance(text());
    return *width;
}

QRectF SidebarItem::titleRect() const
{
    // The left edge is 2 + 10 + 18 + 11 = 41. In a row 200 wide the title gets 200 - 10 - 14 - 41
    // = 135 and ends at 176, where the dot's box begins. That box is kept free in every row, dot
    // or not.
    const qreal left = leadingGutter + sidePadding + iconBox + iconGap;
    return {left, 0, width() - sidePadding - dotBox - left, qreal(rowHeight)};
}

QList<ShownText::Piece> SidebarItem::shownTexts() const
{
    const QFontMetricsF metrics(titleFont(isSelected()));
    return {{text(), metrics.elidedText(text(), Qt::ElideRight, titleRect().width())}};
}

bool SidebarItem::isSelected() const
{
    return m_store.section() == m_section;
}

// Measures in semibold whether selected or not, so the hint stays the same when the selection
// moves and the layout does not shift.
QSize SidebarItem::sizeHint() const
{
    return QSize(leadingGutter + sidePadding * 2 + iconBox + iconGap
                     + QFontMetrics(SBFont::text(titleSize, SBFont::Weight::semibold))
                           .horizontalAdvance(text()),
                 rowHeight);
}

// Runs in every row at each change of section, so the row that loses the selection is redrawn as
// well as the one that gains it.
void SidebarItem::showSelection()
{
    AccessibleRole::setSelected(this, isSelected());
    update();
}

void SidebarItem::keyPressEvent(QKeyEvent *event)
{
    // Enter opens the row as Space does, as it would a link.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Goes through the clicked signal, so keyboard and mouse open a section by the same path.
        click();
        return;
    }
    // The rows are one group: the arrows walk it, Tab leaves it.
    const bool next = event->key() == Qt::Key_Down;
    if ((!next && event->key() != Qt::Key_Up) || event->modifiers() & ~Qt::KeypadModifier) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    // The list follows the parent's order of children, which is the order the sidebar created them
    // in.
    const QList<SidebarItem *> rows =
        parentWidget()->findChildren<SidebarItem *>(QString(), Qt::FindDirectChildrenOnly);
    // There is no wrapping: Up on the first row gives -1 and Down on the last gives rows.size(),
    // and both leave the focus where it is. The Tab reasons used for the move make focusInEvent
    // show the ring on the new row.
    const qsizetype at = rows.indexOf(this) + (next ? 1 : -1);
    if (at >= 0 && at < rows.size())
        rows[at]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void SidebarItem::updateLiveDot()
{
    m_liveDot->setVisible(airborne(m_store.state().phase));
}

void SidebarItem::resizeEvent(QResizeEvent *)
{
    // Centred in the row's height and placed in the strip titleRect leaves free at the right.
    if (m_liveDot)
        m_liveDot->setGeometry(width() - sidePadding - dotBox, (rowHeight - dotBox) / 2, dotBox,
                               dotBox);
}

void SidebarItem::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void SidebarItem::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // Set before the base class handles the event, since that is what asks for the repaint that
    // shows the ring.
    m_focusVisible = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                     || reason == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void SidebarItem::focusOutEvent(QFocusEvent *event)
{
    m_focusVisible = false;
    QAbstractButton::focusOutEvent(event);
}

void SidebarItem::leaveEvent(QEvent *)
{
    m_hover = false;
    update();
}

void SidebarItem::paintEvent(QPaintEvent *event)
{
    const bool selected = isSelected();
    // Selection wins over hover: a selected row looks the same under the pointer.
    const qreal fill = selected ? selectedFill : (m_hover ? hoverFill : 0);
    // The live row's pulse repaints the end of the row 30 times a second: only what that part
    // reaches is drawn again.
    const QRegion &repainted = event->region();

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF row = QRectF(rect()).adjusted(leadingGutter, 0, 0, 0);
    if (fill > 0) {
        QPainterPath background;
        background.addRoundedRect(row, SBMetrics::controlRadius, SBMetrics::controlRadius);
        p.fillPath(background, SB::withOpacity(SB::white, fill));
    }
    if (m_focusVisible)
        FocusRing::paintInside(p, row, SBMetrics::controlRadius);

    const QPointF symbolAt(row.left() + sidePadding + (iconBox - symbolSize) / 2,
                           (rowHeight - symbolSize) / 2);
    // The symbol starts at a half pixel, 2 + 10 + 1.5 = 13.5 from the left. Rounding the rectangle
    // outwards keeps its partly covered edge pixels in the test.
    if (repainted.intersects(QRectF(symbolAt, QSizeF(symbolSize, symbolSize)).toAlignedRect())) {
        const QColor iconColor = selected ? SB::dTeal : SB::dLabel;
        p.drawPixmap(symbolAt, Icons::pixmap(::icon(m_section), QSizeF(symbolSize, symbolSize),
                                             iconColor, devicePixelRatioF()));
    }

    const QRectF title = titleRect();
    // Only the width the letters take, at most the title's room, so a repaint to the right of a
    // short title skips the text.
    const QRectF titleInk(title.left(), 0, qMin(titleWidth(selected), title.width()), rowHeight);
    if (repainted.intersects(titleInk.toAlignedRect())) {
        p.setFont(titleFont(selected));
        p.setPen(selected ? SB::dTitle : SB::dBody);
        p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, text());
    }

    // Runs from 1 to 3.5 across, over the drawn row's edge at 2. Without the gutter it would start
    // at -1 and be cut off.
    const QRectF marker(row.left() - markerShift, (rowHeight - markerHeight) / 2, markerWidth,
                        markerHeight);
    if (selected && repainted.intersects(marker.toAlignedRect())) {
        QPainterPath capsule;
        capsule.addRoundedRect(marker, markerWidth / 2, markerWidth / 2);
        p.fillPath(capsule, SB::gradientDark(marker));
    }
}
