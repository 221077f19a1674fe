#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// corvane-server's data folder (--data): its identity, its pairings and its settings, readable
// by its own user alone. The folder is made 0700 and every file in it is written 0600, atomically.
class ServerFolder {
public:
    explicit ServerFolder(QString path);

    const QString &path() const { return m_path; }
    QString filePath(const QString &name) const;

    // Makes the folder (and its parents) when missing and takes it to 0700; false when it can't.
    bool prepare() const;
    std::optional<QByteArray> read(const QString &name) const;
    // Replaces the file whole, 0600 from its first byte; false when it can't, with the reason
    // in `problem` when one is asked for.
    bool write(const QString &name, const QByteArray &bytes, QString *problem = nullptr) const;

private:
    QString m_path;
};
