#pragma once

#include "model/Phase.h"

#include <QIcon>

// The tray icon follows the phase: a shield while docked, an alert shield while an alert
// waits, radio waves while the drone flies. Each glyph sits on a small navy tile so it reads on
// light and dark panels alike.
namespace TrayIcons {

QStringView symbolFor(Phase phase);
QIcon forPhase(Phase phase);

} // namespace TrayIcons
