#include "store/DataFolder.h"

#include "model/JsonCoding.h"
#include "store/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A save under way is far younger: writing a whole history takes tens of milliseconds.
constexpr qint64 leftoverAgeSeconds = 60;

} // namespace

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
    return !AtomicFile::replace(filePath, bytes, AtomicFile::Access::ownerOnly);
}

void removeLeftovers(const QDateTime &now)
{
    // "history.json.AbCdEf": what QSaveFile names the file it writes before it takes the place
    // of the old one. A saved copy of a broken file has a dash in its name and stays.
    static const QRegularExpression leftover(
        QRegularExpression::anchoredPattern(uR"((settings|history)\.json\.[A-Za-z0-9]{6})"_s));
    QDir folder(path());
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : files) {
        if (!leftover.match(file.fileName()).hasMatch())
            continue;
        if (file.lastModified().secsTo(now) > leftoverAgeSeconds)
            folder.remove(file.fileName());
    }
}

bool remove(const QString &fileName)
{
    const QString file = filePath(fileName);
    return QFile::remove(file) || !QFile::exists(file);
}

} // namespace DataFolder
