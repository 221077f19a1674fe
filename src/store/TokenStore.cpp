/*
 * Keeps and fetches a pairing's token through QtKeychain jobs, with one file in the data folder to
 * fall back on. read, write and erase each start a job and return at once, and the job's finished
 * signal leads to `done`. The keychain entry is named after the pairing but the file is not: it
 * holds one token, whichever pairing wrote it last.
 */
#include "store/TokenStore.h"

#include "pairing/PairingProtocol.h"
#include "store/AppIdentity.h"
#include "store/DataFolder.h"

#include <qt6keychain/keychain.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString key(const QString &pairingId)
{
    // Part of what is stored: with another prefix, read and erase would no longer find entries
    // kept under this one.
    return u"corvane pairing "_s + pairingId;
}

template <typename Job>
Job *job()
{
    auto *made = new Job(AppIdentity::name.toString());
    // QtKeychain's own fallback writes the secret into a settings file in the clear.
    made->setInsecureFallback(false);
    // The job deletes itself after finishing, so callers must not delete it or keep the pointer.
    made->setAutoDelete(true);
    return made;
}

QString filePath()
{
    return DataFolder::filePath(QString::fromUtf16(TokenStore::fileName));
}

std::optional<QByteArray> readFile()
{
    const std::optional<QByteArray> text = DataFolder::read(QString::fromUtf16(TokenStore::fileName));
    if (!text)
        return std::nullopt;
    // trimmed() takes off the newline that write() adds. Text that does not decode, or decodes to
    // a length other than tokenBytes, counts as no token.
    std::optional<QByteArray> token = PairingProtocol::fromText(text->trimmed());
    if (!token || token->size() != PairingProtocol::tokenBytes)
        return std::nullopt;
    return token;
}

} // namespace

namespace TokenStore {

void read(const QString &pairingId, std::function<void(std::optional<QByteArray>)> done)
{
    auto *reading = job<QKeychain::ReadPasswordJob>();
    reading->setKey(key(pairingId));
    QObject::connect(reading, &QKeychain::Job::finished, reading,
                     [reading, done = std::move(done)] {
                         // An entry of the wrong length is treated like a missing one, and the
                         // file gets its turn.
                         if (reading->error() == QKeychain::NoError
                             && reading->binaryData().size() == PairingProtocol::tokenBytes) {
                             done(reading->binaryData());
                             return;
                         }
                         done(readFile());
                     });
    reading->start();
}

void write(const QString &pairingId, const QByteArray &token,
           std::function<void(std::optional<Place>)> done)
{
    auto *writing = job<QKeychain::WritePasswordJob>();
    writing->setKey(key(pairingId));
    writing->setBinaryData(token);
    QObject::connect(writing, &QKeychain::Job::finished, writing,
                     [writing, token, done = std::move(done)] {
                         if (writing->error() == QKeychain::NoError) {
                             // A copy left by an earlier fallback would otherwise stay on disk,
                             // where read() could still pick it up.
                             DataFolder::remove(QString::fromUtf16(fileName));
                             done(Place::secretService);
                             return;
                         }
                         // The user said no to the Secret Service: the token does not go
                         // around that into a file.
                         if (writing->error() == QKeychain::AccessDeniedByUser) {
                             done(std::nullopt);
                             return;
                         }
                         const bool written = DataFolder::replace(
                             filePath(), PairingProtocol::toText(token) + '\n');
                         done(written ? std::optional(Place::file) : std::nullopt);
                     });
    writing->start();
}

void erase(const QString &pairingId, std::function<void()> done)
{
    DataFolder::remove(QString::fromUtf16(fileName));
    auto *erasing = job<QKeychain::DeletePasswordJob>();
    erasing->setKey(key(pairingId));
    QObject::connect(erasing, &QKeychain::Job::finished, erasing,
                     [done = std::move(done)] { done(); });
    erasing->start();
}

} // namespace TokenStore
