#include "Screens.h"

#include <QWidget>

namespace Screens {

QWidget *makePage(Section, AppStore &, QWidget *parent)
{
    return new QWidget(parent);
}

QWidget *makeApprovalOverlay(AppStore &, QWidget *parent)
{
    return new QWidget(parent);
}

QWidget *makeWelcome(AppStore &, QWidget *parent)
{
    return new QWidget(parent);
}

} // namespace Screens
