#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Replaces a file as a whole: the bytes go to a new file beside it, which takes its place once
// all of them are on the disk, so a crash, a kill or a full disk on the way leaves the previous
// file whole. Main thread or any other, one file at a time.
namespace AtomicFile {

// Who may read the new file.
enum class Access {
    asBefore,  // the mode of the file it replaces, or the umask's for a new one
    ownerOnly, // 0600 from its first byte, whatever it replaces
};

// None when the file was written; otherwise why not, in the system's words ("No space left on
// device").
[[nodiscard]] std::optional<QString> replace(const QString &path, const QByteArray &bytes,
                                             Access access);

} // namespace AtomicFile
