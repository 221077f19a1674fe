#pragma once

#include <QString>

#include <functional>

class QObject;

// Hands a file the app saved to the desktop: opening it in the program the desktop chooses
// for it (xdg-open, through QDesktopServices), or showing it selected in the file manager
// (org.freedesktop.FileManager1.ShowItems on the session bus, asked without waiting). Without a
// session bus, or without a file manager on it, the file's folder is opened instead.
namespace DesktopFiles {

enum class Shown { inFileManager, folderOpened };

void open(const QString &path);
// `done` (may be empty) hears how it went, once, on the main thread; `context` going first
// drops it.
void showInFolder(const QString &path, QObject *context,
                  std::function<void(Shown)> done = {});

} // namespace DesktopFiles
