#pragma once

#include "design/components/Overhang.h"
#include "design/components/ShownText.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

// Walks everything on screen in a window and lists what its layout cuts short: a text shown
// otherwise than it was given (ending in "…", or clipped by the widget that draws it), a
// wrapped text given less height than its lines take, and a widget that reaches past its
// parent, which clips it, unless it is marked as doing so on purpose (Overhang). What scrolls
// is left to scroll: the content of a scrolling area may run past its bottom, never past its
// sides, as no page scrolls sideways.
namespace LayoutCheck {

inline QString describe(const QWidget *widget)
{
    QStringList chain;
    for (const QWidget *w = widget; w && chain.size() < 4; w = w->parentWidget()) {
        QString name = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty())
            name += u'#' + w->objectName();
        chain.prepend(name);
    }
    return chain.join(u" > ");
}

inline const QAbstractScrollArea *scrollingAreaOf(const QWidget *viewport)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(
        viewport ? viewport->parentWidget() : nullptr);
    return area && area->viewport() == viewport ? area : nullptr;
}

inline void checkPlace(const QWidget *widget, QStringList &problems)
{
    const QWidget *parent = widget->parentWidget();
    if (!parent || widget->isWindow() || Overhang::allowed(widget))
        return;
    const QRect place = widget->geometry();
    if (scrollingAreaOf(parent)) {
        if (place.left() < 0 || place.right() > parent->width() - 1)
            problems << QStringLiteral("%1 is %2 wide in a scrolling area %3 wide")
                            .arg(describe(widget))
                            .arg(place.width())
                            .arg(parent->width());
        return;
    }
    if (!parent->rect().contains(place))
        problems << QStringLiteral("%1 at (%2, %3) %4 × %5 reaches past its parent's %6 × %7")
                        .arg(describe(widget))
                        .arg(place.x())
                        .arg(place.y())
                        .arg(place.width())
                        .arg(place.height())
                        .arg(parent->width())
                        .arg(parent->height());
}

inline void checkText(const QWidget *widget, QStringList &problems)
{
    if (const auto *painted = dynamic_cast<const ShownText *>(widget)) {
        for (const ShownText::Piece &piece : painted->shownTexts()) {
            if (piece.shown != piece.full)
                problems << QStringLiteral("%1 shows \"%2\" for \"%3\"")
                                .arg(describe(widget), piece.shown, piece.full);
        }
    } else if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (!label->text().isEmpty() && !label->wordWrap()
            && label->width() < label->sizeHint().width())
            problems << QStringLiteral("%1 is %2 wide for \"%3\", which takes %4")
                            .arg(describe(widget))
                            .arg(label->width())
                            .arg(label->text())
                            .arg(label->sizeHint().width());
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        if (!button->text().isEmpty() && button->width() < button->sizeHint().width())
            problems << QStringLiteral("%1 is %2 wide for \"%3\", which takes %4")
                            .arg(describe(widget))
                            .arg(button->width())
                            .arg(button->text())
                            .arg(button->sizeHint().width());
    } else if (const auto *field = qobject_cast<const QLineEdit *>(widget)) {
        if (field->width() < field->minimumSizeHint().width())
            problems << QStringLiteral("%1 is squeezed to %2").arg(describe(widget)).arg(field->width());
    }
    const auto *wrapped = qobject_cast<const QLabel *>(widget);
    if (wrapped && wrapped->wordWrap() && !wrapped->text().isEmpty()
        && wrapped->height() < wrapped->heightForWidth(wrapped->width()))
        problems << QStringLiteral("%1 is %2 high for \"%3\", which takes %4 at its width")
                        .arg(describe(widget))
                        .arg(wrapped->height())
                        .arg(wrapped->text())
                        .arg(wrapped->heightForWidth(wrapped->width()));
}

inline void walk(const QWidget *widget, QStringList &problems)
{
    checkPlace(widget, problems);
    checkText(widget, problems);
    for (const QObject *child : widget->children()) {
        const auto *w = qobject_cast<const QWidget *>(child);
        if (w && !w->isWindow() && w->isVisible())
            walk(w, problems);
    }
}

// What `root` and everything shown inside it cut short; empty when nothing is.
inline QStringList problems(const QWidget *root)
{
    QStringList found;
    for (const QObject *child : root->children()) {
        const auto *w = qobject_cast<const QWidget *>(child);
        if (w && !w->isWindow() && w->isVisible())
            walk(w, found);
    }
    return found;
}

} // namespace LayoutCheck
