#pragma once

class QLineEdit;
class QMenu;

// Popup menus that belong to a page rather than to the window's menu bar take the page's type
// and colours, so a menu dropped from a page control reads as part of that page: text 13 in ink
// on a white surface inside a hairline border, and a teal-tinted row under the pointer.
//
//   ┌──────────────────────┐  hairline border (SB.rule), white fill
//   │ ╭ Visitor on the … ╮ │  the row under the pointer: teal at 10 %, 4 in from the sides
//   │ ──────────────────── │  separators are hairlines
//   └──────────────────────┘
namespace PageMenu {

// Gives `menu` the page menu's face, palette and drawing. Call where the menu is made.
void style(QMenu *menu);

// Makes the standard context menu of `field` (undo, cut, copy, paste …) a page menu each time
// it opens.
void styleContextMenus(QLineEdit *field);

} // namespace PageMenu
