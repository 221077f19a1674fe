/*
 * Decides whether a report may be written at a path by looking at what is there now, without
 * opening or changing it. The answer is either nothing, meaning go ahead, or a phrase giving the
 * reason for refusal.
 */
#include "report/ReportTarget.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString kindOf(mode_t mode)
{
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return u"a device"_s;
    if (S_ISFIFO(mode))
        return u"a FIFO"_s;
    if (S_ISSOCK(mode))
        return u"a socket"_s;
    if (S_ISDIR(mode))
        return u"a folder"_s;
    return u"something other than a file"_s;
}

} // namespace

namespace ReportTarget {

std::optional<QString> problem(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat link {};
    if (::lstat(native.constData(), &link) != 0) {
        // ENOENT comes back for a new name and for a missing folder alike, which the folder check
        // tells apart; other errors are returned in the system's words.
        if (errno != ENOENT)
            return qt_error_string(errno);
        // A new name: its folder must be there, as a folder.
        const QFileInfo folder(QFileInfo(path).absolutePath());
        if (!folder.isDir())
            return u"there is no folder %1"_s.arg(folder.filePath());
        return std::nullopt;
    }
    struct stat target {};
    const bool linked = S_ISLNK(link.st_mode);
    if (linked && ::stat(native.constData(), &target) != 0)
        return u"it is a symbolic link to nothing that is there"_s;
    // lstat described the link itself, so a link is judged by its target's mode.
    const mode_t mode = linked ? target.st_mode : link.st_mode;
    if (S_ISREG(mode))
        return std::nullopt;
    return linked ? u"it is a symbolic link to %1, not to a regular file"_s.arg(kindOf(mode))
                  : u"it is %1, not a regular file"_s.arg(kindOf(mode));
}

} // namespace ReportTarget
