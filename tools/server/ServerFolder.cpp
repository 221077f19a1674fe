#include "ServerFolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

ServerFolder::ServerFolder(QString path)
    : m_path(std::move(path))
{}

QString ServerFolder::filePath(const QString &name) const
{
    return m_path + u'/' + name;
}

bool ServerFolder::prepare() const
{
    if (!QDir().mkpath(m_path))
        return false;
    return ::chmod(QFile::encodeName(m_path).constData(), S_IRWXU) == 0;
}

std::optional<QByteArray> ServerFolder::read(const QString &name) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool ServerFolder::write(const QString &name, const QByteArray &bytes, QString *problem) const
{
    QSaveFile file(filePath(name));
    // Unbuffered, so a short write (a full disk) shows in write()'s result; through Qt's buffer
    // it is lost and commit() would put a truncated file in place.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // QSaveFile gives the new file the old one's mode, or the umask's.
    written = written && ::fchmod(file.handle(), S_IRUSR | S_IWUSR) == 0
              && file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        if (problem)
            *problem = file.errorString();
        file.cancelWriting();
    }
    return written;
}
