/*
 * Gives the whole application the Fusion style and then one palette built from the SB colours, so
 * standard widgets need no colours of their own. Roles not set here keep what a
 * default-constructed palette holds.
 */
#include "shell/LightAppearance.h"

#include "design/SB.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

using namespace Qt::Literals::StringLiterals;

void applyLightAppearance(QApplication &app)
{
    app.setStyle(QStyleFactory::create(u"Fusion"_s));

    QPalette palette;
    palette.setColor(QPalette::Window, SB::page);
    palette.setColor(QPalette::WindowText, SB::ink);
    palette.setColor(QPalette::Base, SB::page);
    palette.setColor(QPalette::AlternateBase, SB::panel);
    palette.setColor(QPalette::Text, SB::ink);
    palette.setColor(QPalette::PlaceholderText, SB::muted);
    palette.setColor(QPalette::Button, SB::panel);
    palette.setColor(QPalette::ButtonText, SB::ink);
    palette.setColor(QPalette::BrightText, SB::white);
    palette.setColor(QPalette::Highlight, SB::teal);
    palette.setColor(QPalette::HighlightedText, SB::white);
    palette.setColor(QPalette::Link, SB::blue);
    palette.setColor(QPalette::ToolTipBase, SB::navy);
    palette.setColor(QPalette::ToolTipText, SB::dTitle);
    palette.setColor(QPalette::Light, SB::page);
    palette.setColor(QPalette::Midlight, SB::panel);
    palette.setColor(QPalette::Mid, SB::rule);
    palette.setColor(QPalette::Dark, SB::muted);
    palette.setColor(QPalette::Shadow, SB::navy);
    // setColor without a group writes the active, inactive and disabled colours alike, so these
    // disabled ones must come after the calls above or they would be overwritten. Text on a
    // disabled control becomes the muted colour at 0.6 opacity.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, SB::withOpacity(SB::muted, 0.6));
    }
    app.setPalette(palette);
}
