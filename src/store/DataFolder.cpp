#include "store/DataFolder.h"

#include "model/JsonCoding.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace DataFolder {

QString path()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Corvane"_s;
    QDir().mkpath(folder);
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
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace DataFolder
