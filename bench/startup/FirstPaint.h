#pragma once

#include <QtGlobal>

#include <functional>

// Prints "first-paint-ms <ms since the process started> peak-rss-kib <peak resident memory>
// loaded-art-bytes <bytes>" once the first window wider than 600 points has been painted, and
// ends the process there. Call before the window is shown.
namespace FirstPaint {

void reportAndExit(std::function<qint64()> loadedArtBytes);

} // namespace FirstPaint
