#include "store/AtomicFile.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace AtomicFile {

std::optional<QString> replace(const QString &path, const QByteArray &bytes, Access access)
{
    QSaveFile file(path);
    // Unbuffered, so a short write shows in write()'s result; through Qt's buffer it is lost
    // and commit() would put a truncated file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    // QSaveFile gives the new file the mode of the one it replaces, or the umask's.
    if (access == Access::ownerOnly && ::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return reason;
    }
    // A disk that fills takes what still fits and says nothing; the system names the reason
    // only when asked for the rest.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
        written += step;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace AtomicFile
