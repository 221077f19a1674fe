#pragma once

#include <memory>

class QApplication;

// Makes the application object, which opens the display. Qt aborts, after several lines about
// its platform plugins, when no display can be opened (a DISPLAY left over from an SSH session,
// an X server that has gone); here that becomes one line on stderr naming what Qt could not
// reach, and the process exits with status 1.
std::unique_ptr<QApplication> openDisplay(int &argc, char *argv[]);
