#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// The named artwork of the app ("plan-base", "snapshot-driveway", …). Looked up first in the
// app's own resources, then in the working directory's Resources/Art, "png" before "jpg".
// Found pictures are kept for the life of the process; misses are searched again next time.
// Main thread only.
namespace Art {

// The picture, or a null image when there is none. Names come from the server too: one that
// could leave the artwork folder (a separator, "..", an absolute path) is treated as missing.
QImage image(const QString &name);

// The picture for drawing at `pixels` (device pixels, both sides) or smaller. A JPEG is decoded
// straight at a half, a quarter or an eighth of its size when that still covers `pixels`, so
// that a screen of normal density neither waits for nor keeps the detail it cannot show; the
// result is scaled down from there, never up. Any other picture, or one already loaded whole,
// comes whole as from image(name). Kept per name and scale, like image(name).
QImage image(const QString &name, QSize pixels);

// The pixels a picture of the given size will be drawn at; called on a worker thread.
using PixelsFor = std::function<QSize(QSize picture)>;

// Starts finding and decoding what image(name, pixelsFor(its size)) gives on a worker thread,
// for a picture a first screen is about to show: that call then takes the result, and size()
// the size, waiting only for what the worker has not done yet. Does nothing for a picture
// that is loaded or on its way already; a missing one is searched for again next time.
void prefetch(const QString &name, const PixelsFor &pixelsFor);

// The picture's size in pixels, read from the file's header without decoding it (for layouts
// that need a picture's proportions before it is shown); an empty size when there is none.
QSize size(const QString &name);

// The memory the pictures loaded so far take, decoded.
qsizetype cachedBytes();

} // namespace Art
