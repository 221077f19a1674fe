#pragma once

class AppStore;

// The unattended tour for screenshots of a build. With CV_SNAPSHOT_DIR set, it walks the app
// through its screens and one demo mission, acting through the store as a user's clicks would,
// writes nine PNG pictures of the main window's content into that folder, and quits after about
// a minute. Every failure (no window, a folder that cannot be written) is silent and the tour
// goes on. Without the variable it does nothing.
namespace SelfCheck {

void runIfRequested(AppStore &store);

} // namespace SelfCheck
