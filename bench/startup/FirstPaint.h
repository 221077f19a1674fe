#pragma once

#include <QtGlobal>

#include <functional>

// Prints "first-paint-ms <ms since the program was started> peak-rss-kib <peak resident memory>
// loaded-art-bytes <bytes>" once the first window wider than 600 points has been painted, and
// ends the process there. Call before the window is shown. The start is the moment in
// CORVANE_BENCH_EXEC_AT, which the measuring script sets right before it runs the program.
namespace FirstPaint {

void reportAndExit(std::function<qint64()> loadedArtBytes);

} // namespace FirstPaint
