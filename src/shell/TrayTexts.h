#pragma once

#include "model/LaunchVerdict.h"
#include "model/LiveState.h"

#include <QDateTime>
#include <QString>

// What the tray says: the menu's status line and the icon's tooltip. While an alert waits both
// carry the time left to answer it, counted to the alert's deadline.
namespace TrayTexts {

// "Corvane — {phase}", and " · m:ss left" after it while an alert waits for an answer; then,
// short of ready to fly, " · " and the verdict's first reason.
QString statusLine(const LiveState &state, const QDateTime &now, const LaunchVerdict &verdict);
// "Corvane — Not connected": in linked mode before the first state from the server.
QString notConnectedLine();
// "Corvane" until an alert waits; then who was seen where and the time left, as in
// "Corvane — Someone you don't know is at the driveway · 0:42 left".
QString toolTip(const LiveState &state, const QDateTime &now);

} // namespace TrayTexts
