#pragma once

#include "ServerFolder.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <sys/types.h>

// One computer (or script) that may use the server.
struct PairedComputer {
    QString id;
    QString name;
    QByteArray tokenHash; // SHA-256 of its token, hexadecimal: the token itself is never kept
    QDateTime paired;
    std::optional<QDateTime> lastSeen;
};

// The paired computers, kept in pairings.json (0600) in the data folder. Every run of
// corvane-server that changes the file does so under a lock, reading it afresh first, so a
// revocation from the terminal and a pairing or a last-seen time written by the running server
// never undo each other; the running server reads the file again whenever it has changed.
class Pairings {
public:
    static constexpr char fileName[] = "pairings.json";
    // Last-seen times are kept in memory and written at most this often.
    static constexpr int seenWriteIntervalMs = 60 * 1000;

    explicit Pairings(ServerFolder folder);

    // The computer the token belongs to. Every pairing is compared, in constant time, whatever
    // matches.
    std::optional<PairedComputer> find(QByteArrayView token);
    bool isEmpty();
    QList<PairedComputer> list();

    // Adds a computer with this token; its new id, or none when the file can't be written.
    std::optional<QString> add(const QString &name, QByteArrayView token);
    // Removes one pairing by id, or every one for "all"; how many went, or none when the file
    // can't be written.
    std::optional<qsizetype> revoke(const QString &idOrAll);

    // Notes a request from this computer now; written with the next flush.
    void seen(const QString &id, const QDateTime &at);
    void flushSeen();

private:
    struct FileStamp {
        ino_t inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = -1;
        friend bool operator==(const FileStamp &, const FileStamp &) = default;
    };

    // Reads the file when it is not the one read last.
    void refresh();
    void load();
    bool save() const;
    FileStamp stamp() const;
    // Holds the lock file for a change of the list.
    class Lock;

    ServerFolder m_folder;
    QList<PairedComputer> m_computers;
    std::optional<FileStamp> m_loaded;
    QHash<QString, QDateTime> m_unsavedSeen;
};
