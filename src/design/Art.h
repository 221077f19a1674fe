#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The named artwork of the app ("plan-base", "snapshot-driveway", …). Looked up first in the
// app's own resources, then in the working directory's Resources/Art, "png" before "jpg".
// Found pictures are kept for the life of the process; misses are searched again next time.
// Main thread only.
namespace Art {

// The picture, or a null image when there is none. Names come from the server too: one that
// could leave the artwork folder (a separator, "..", an absolute path) is treated as missing.
QImage image(const QString &name);

// The picture's size in pixels, read from the file's header without decoding it (for layouts
// that need a picture's proportions before it is shown); an empty size when there is none.
QSize size(const QString &name);

// The memory the pictures loaded so far take, decoded.
qsizetype cachedBytes();

} // namespace Art
