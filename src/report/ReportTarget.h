#pragma once

#include <QString>

#include <optional>

// Where a report may be written: over a regular file (or what a symbolic link to one names),
// or as a new name in a folder that is there. The file is replaced by renaming a new one over
// it, which would put a regular file in the place of a device, a FIFO or a socket (run as root,
// /dev/full became a PDF), so anything else is refused and left as it is.
namespace ReportTarget {

// Why nothing may be written at `path` ("it is a device, not a regular file"); none when it may.
std::optional<QString> problem(const QString &path);

} // namespace ReportTarget
