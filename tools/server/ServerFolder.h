#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// corvane-server's data folder (--data): its identity and its pairings, readable by its own
// user alone. The folder is made 0700 and every file in it is written 0600, atomically.
class ServerFolder {
public:
    explicit ServerFolder(QString path);

    const QString &path() const { return m_path; }
    QString filePath(const QString &name) const;

    // Makes the folder (and its parents) when missing and takes it to 0700; false when it can't.
    bool prepare() const;
    std::optional<QByteArray> read(const QString &name) const;
    // Replaces the file whole, 0600 from its first byte; false when it can't.
    bool write(const QString &name, const QByteArray &bytes) const;

private:
    QString m_path;
};
