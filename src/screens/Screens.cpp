/*
 * Makes the top-level widgets under the given parent: plain empty ones for pages and the welcome,
 * and an ApprovalOverlay given the store.
 */
#include "Screens.h"

#include "ApprovalOverlay.h"

#include <QWidget>

namespace Screens {

QWidget *makePage(Section, AppStore &, QWidget *parent)
{
    return new QWidget(parent);
}

QWidget *makeApprovalOverlay(AppStore &store, QWidget *parent)
{
    return new ApprovalOverlay(store, parent);
}

QWidget *makeWelcome(AppStore &, QWidget *parent)
{
    return new QWidget(parent);
}

} // namespace Screens
