#include "DataFolder.h"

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

std::optional<QByteArray> read(const QString &fileName)
{
    QFile file(path() + u'/' + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool write(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(path() + u'/' + fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace DataFolder
