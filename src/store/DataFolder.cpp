#include "store/DataFolder.h"

#include "model/JsonCoding.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace DataFolder {

namespace {

constexpr mode_t folderMode = S_IRWXU;
constexpr mode_t fileMode = S_IRUSR | S_IWUSR;

// The folder holds the pairing's pin and perhaps its token; the history says when the house
// was watched. Files made before this was so are closed once, with the folder.
void keepPrivate(const QString &folder)
{
    const QByteArray name = QFile::encodeName(folder);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0 || (status.st_mode & 07777) == folderMode)
        return;
    if (::chmod(name.constData(), folderMode) != 0)
        return;
    for (const QString &file : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        ::chmod(QFile::encodeName(folder + u'/' + file).constData(), fileMode);
}

} // namespace

QString path()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Corvane"_s;
    QDir().mkpath(folder);
    keepPrivate(folder);
    return folder;
}

QString filePath(const QString &fileName)
{
    return path() + u'/' + fileName;
}

std::optional<QByteArray> read(const QString &fileName)
{
    QFile file(filePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Room behind the bytes lets the JSON parser read the file where it lies instead of
    // copying it.
    const qint64 size = file.size();
    QByteArray bytes;
    bytes.reserve(size + Json::readPadding);
    bytes.resize(size);
    const qint64 read = file.read(bytes.data(), size);
    bytes.resize(std::max<qint64>(read, 0));
    // A file that grew while it was read is read to its end, as readAll() would.
    if (read == size)
        bytes.append(file.readAll());
    return bytes;
}

bool replace(const QString &filePath, const QByteArray &bytes)
{
    QSaveFile file(filePath);
    // Unbuffered, so a short write (a full disk) shows in write()'s result; through Qt's buffer
    // it is lost and commit() would put a truncated file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // QSaveFile gives the new file the mode of the one it replaces, or the umask's.
    if (::fchmod(file.handle(), fileMode) != 0 || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool remove(const QString &fileName)
{
    const QString file = filePath(fileName);
    return QFile::remove(file) || !QFile::exists(file);
}

} // namespace DataFolder
