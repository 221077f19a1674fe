/*
 * Keeps the list of paired computers in memory as a copy of a JSON file that other processes may
 * change. Readers first compare the file's stamp with the one read last and load it again only on
 * a difference. Changes take the lock, load, edit the list, write it whole and remember the new
 * stamp, in that order, so that they build on what the file holds now. Last-seen times take a
 * slower path: they gather in a separate map until a flush merges them into the list.
 */
#include "Pairings.h"

#include "pairing/PairingProtocol.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// An exclusive flock on a file of its own, held for the life of the object. The constructor waits
// until any other holder is done.
class Pairings::Lock {
public:
    // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor, which would keep
    // the lock held after this object is gone.
    explicit Lock(const ServerFolder &folder)
        : m_fd(::open(QFile::encodeName(folder.filePath(u"pairings.lock"_s)).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR))
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    // Closing the descriptor releases the flock; the lock file itself stays for the next user.
    ~Lock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

private:
    int m_fd;
};

namespace {

QString dateText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODate);
}

// "last_seen" is left out for a computer that has not been seen, and fromJson() reads its absence
// the same way.
QJsonObject toJson(const PairedComputer &computer)
{
    QJsonObject object{{u"id"_s, computer.id},
                       {u"name"_s, computer.name},
                       {u"token_sha256"_s, QString::fromLatin1(computer.tokenHash)},
                       {u"paired"_s, dateText(computer.paired)}};
    if (computer.lastSeen)
        object.insert(u"last_seen"_s, dateText(*computer.lastSeen));
    return object;
}

std::optional<PairedComputer> fromJson(const QJsonObject &object)
{
    PairedComputer computer;
    computer.id = object.value(u"id"_s).toString();
    computer.name = object.value(u"name"_s).toString();
    computer.tokenHash = object.value(u"token_sha256"_s).toString().toLatin1();
    computer.paired = QDateTime::fromString(object.value(u"paired"_s).toString(), Qt::ISODate);
    const QString lastSeen = object.value(u"last_seen"_s).toString();
    if (!lastSeen.isEmpty())
        computer.lastSeen = QDateTime::fromString(lastSeen, Qt::ISODate);
    // An entry needs an id to be revoked by and a full hash to be matched by: SHA-256 is 32 bytes,
    // so 64 hexadecimal characters. One without them is skipped, and the rest of the list still
    // loads.
    if (computer.id.isEmpty() || computer.tokenHash.size() != 64)
        return std::nullopt;
    return computer;
}

} // namespace

Pairings::Pairings(ServerFolder folder)
    : m_folder(std::move(folder))
{}

// A missing file gives the default stamp, with size -1, which no real file has. Two looks at a
// missing file are thus equal and cause no reload.
Pairings::FileStamp Pairings::stamp() const
{
    struct stat status {};
    if (::stat(QFile::encodeName(m_folder.filePath(QString::fromLatin1(fileName))).constData(),
               &status)
        != 0)
        return {};
    // The time is in whole nanoseconds, 5 s and 20 ns being 5000000020, so that two writes within
    // one second can still differ. The inode tells a replaced file from one of the same size and
    // time.
    return {status.st_ino, qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

void Pairings::refresh()
{
    if (m_loaded && *m_loaded == stamp())
        return;
    load();
}

void Pairings::load()
{
    // Taken before the read: if the file changes in between, the remembered stamp is the older one
    // and the next refresh() reads again. The other order could hide that change.
    m_loaded = stamp();
    m_computers.clear();
    const std::optional<QByteArray> bytes = m_folder.read(QString::fromLatin1(fileName));
    if (!bytes)
        return;
    // A file that does not read as a list pairs nobody: every request is refused until it is
    // mended, rather than the server guessing at what it held.
    for (const QJsonValue value : QJsonDocument::fromJson(*bytes).array()) {
        if (std::optional<PairedComputer> computer = fromJson(value.toObject()))
            m_computers.append(std::move(*computer));
    }
}

bool Pairings::save() const
{
    QJsonArray array;
    for (const PairedComputer &computer : m_computers)
        array.append(toJson(computer));
    return m_folder.write(QString::fromLatin1(fileName),
                          QJsonDocument(array).toJson(QJsonDocument::Indented));
}

// The token is hashed first, since the list holds only hashes.
std::optional<PairedComputer> Pairings::find(QByteArrayView token)
{
    refresh();
    const QByteArray hash = PairingProtocol::tokenHash(token);
    std::optional<PairedComputer> found;
    // No early exit on a match, so the time taken does not tell where in the list the token
    // stands.
    for (const PairedComputer &computer : std::as_const(m_computers)) {
        if (PairingProtocol::sameSecret(computer.tokenHash, hash))
            found = computer;
    }
    return found;
}

bool Pairings::isEmpty()
{
    refresh();
    return m_computers.isEmpty();
}

QList<PairedComputer> Pairings::list()
{
    refresh();
    return m_computers;
}

// The caller keeps the token; only its hash enters the list. The folder is prepared first because
// the lock file lives in it.
std::optional<QString> Pairings::add(const QString &name, QByteArrayView token)
{
    if (!m_folder.prepare())
        return std::nullopt;
    const Lock lock(m_folder);
    load();
    PairedComputer computer{QUuid::createUuid().toString(QUuid::WithoutBraces), name,
                            PairingProtocol::tokenHash(token),
                            QDateTime::currentDateTimeUtc(), std::nullopt};
    m_computers.append(computer);
    if (!save()) {
        // Takes the new entry back out, so the list again equals what load() just read.
        m_computers.removeLast();
        return std::nullopt;
    }
    // Still under the lock, so this is the stamp of our own write, and the next refresh() does not
    // read it back.
    m_loaded = stamp();
    return computer.id;
}

// An unknown id is not an error: it removes nothing, leaves the file unwritten and returns 0.
std::optional<qsizetype> Pairings::revoke(const QString &idOrAll)
{
    const Lock lock(m_folder);
    load();
    const qsizetype removed = idOrAll == u"all"_s
                                  ? std::exchange(m_computers, {}).size()
                                  : m_computers.removeIf([&](const PairedComputer &computer) {
                                        return computer.id == idOrAll;
                                    });
    if (removed > 0 && !save())
        return std::nullopt;
    m_loaded = stamp();
    return removed;
}

// A later time for the same id replaces the earlier one. Nothing touches the disk here, so it is
// cheap enough for every request.
void Pairings::seen(const QString &id, const QDateTime &at)
{
    m_unsavedSeen.insert(id, at);
}

// Costs nothing when no request was noted since the last flush.
void Pairings::flushSeen()
{
    if (m_unsavedSeen.isEmpty())
        return;
    const Lock lock(m_folder);
    load();
    // Goes through the computers in the file, not the noted ids, so one revoked since it was seen
    // is not brought back.
    for (PairedComputer &computer : m_computers) {
        const auto seen = m_unsavedSeen.constFind(computer.id);
        if (seen != m_unsavedSeen.constEnd())
            computer.lastSeen = *seen;
    }
    m_unsavedSeen.clear();
    save();
    m_loaded = stamp();
}
