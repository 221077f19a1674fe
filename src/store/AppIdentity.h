#pragma once

#include <QStringView>

// The one id of the app on the desktop: the .desktop file's name, the Wayland app id, the
// icon name and the notifications' "desktop-entry" hint all use it, so the desktop groups
// them under Corvane.
namespace AppIdentity {

inline constexpr QStringView desktopId = u"app.corvane.Corvane";
inline constexpr QStringView name = u"Corvane";

} // namespace AppIdentity
