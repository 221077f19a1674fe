#include "store/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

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
    return file.readAll();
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
