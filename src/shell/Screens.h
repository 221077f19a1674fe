#pragma once

#include "model/Section.h"

class AppStore;
class QWidget;

// The screens the root view shows: one page per section, and the two layers that can cover
// the whole window.
namespace Screens {

QWidget *makePage(Section section, AppStore &store, QWidget *parent);
QWidget *makeApprovalOverlay(AppStore &store, QWidget *parent);
QWidget *makeWelcome(AppStore &store, QWidget *parent);

// Gives the keyboard's focus to the page's first control: on the live page its flight controls,
// elsewhere the first control Tab would reach.
void focusFirstControl(Section section, QWidget *page);

} // namespace Screens
