#include "design/components/PageMenu.h"

#include "design/SB.h"
#include "design/SBFont.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

using namespace Qt::Literals::StringLiterals;

namespace {

// The size of the page's own controls: the settings fields and the button labels.
constexpr qreal fontSize = 13;
constexpr qreal hoverTintOpacity = 0.10;
constexpr qreal hoverInsetX = 4;
constexpr qreal hoverRadius = 4;
constexpr int separatorInsetX = 8;
constexpr int frameWidth = 1;
// As the app's other disabled text.
constexpr qreal disabledTextOpacity = 0.6;

// Fusion's menu, with the frame, separators and the row under the pointer drawn in the
// palette's colours instead of the shades Fusion works out from the window colour.
class MenuStyle : public QProxyStyle {
public:
    MenuStyle()
        : QProxyStyle(QStyleFactory::create(u"Fusion"_s))
    {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        switch (element) {
        case PE_PanelMenu: painter->fillRect(option->rect, SB::page); return;
        case PE_FrameMenu:
            painter->save();
            painter->setPen(SB::rule);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        default: QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        // Fusion leaves the frame to the panel; a frame of its own keeps the rows inside it.
        if (metric == PM_MenuPanelWidth)
            return frameWidth;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (element != CE_MenuItem || !item) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        if (item->menuItemType == QStyleOptionMenuItem::Separator) {
            const QRect line = item->rect.adjusted(separatorInsetX, 0, -separatorInsetX, 0);
            painter->fillRect(QRect(line.left(), line.center().y(), line.width(), 1), SB::rule);
            return;
        }
        const bool hovered = (item->state & State_Selected) && (item->state & State_Enabled);
        if (!hovered) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(SB::withOpacity(SB::teal, hoverTintOpacity));
        painter->drawRoundedRect(QRectF(item->rect).adjusted(hoverInsetX, 0, -hoverInsetX, 0),
                                 hoverRadius, hoverRadius);
        painter->restore();
        // The row's text stays in ink: drawn as a row not under the pointer.
        QStyleOptionMenuItem plain = *item;
        plain.state &= ~State_Selected;
        QProxyStyle::drawControl(element, &plain, painter, widget);
    }
};

MenuStyle *sharedStyle()
{
    // One instance serves every page menu; the application owns it, so it outlives them.
    static QPointer<MenuStyle> shared;
    if (!shared) {
        shared = new MenuStyle;
        shared->setParent(QCoreApplication::instance());
    }
    return shared;
}

QPalette menuPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, SB::page);
    palette.setColor(QPalette::Base, SB::page);
    palette.setColor(QPalette::Highlight, SB::withOpacity(SB::teal, hoverTintOpacity));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText}) {
        palette.setColor(role, SB::ink);
        palette.setColor(QPalette::Disabled, role, SB::withOpacity(SB::muted, disabledTextOpacity));
    }
    return palette;
}

// Opens the field's standard menu itself, so the menu is styled before it shows.
class ContextMenuStyler : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *field = qobject_cast<QLineEdit *>(watched);
        if (event->type() != QEvent::ContextMenu || !field)
            return QObject::eventFilter(watched, event);
        QMenu *menu = field->createStandardContextMenu();
        PageMenu::style(menu);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
};

} // namespace

namespace PageMenu {

void style(QMenu *menu)
{
    menu->setStyle(sharedStyle());
    menu->setFont(SBFont::text(fontSize));
    menu->setPalette(menuPalette());
}

void styleContextMenus(QLineEdit *field)
{
    field->installEventFilter(new ContextMenuStyler(field));
}

} // namespace PageMenu
