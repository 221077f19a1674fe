/*
 * Gives each fixture a data folder of its own by pointing XDG_DATA_HOME at a temporary one, and
 * hands the store lambdas that read the fixture's two clocks, so clock time passes only when a
 * test moves it. Pairings and files a store should find at start are written before makeStore();
 * store() and the ticking calls need makeStore() first, as they dereference the store it creates.
 */
#include "StoreFixture.h"

#include "ServerFolder.h"
#include "ServerIdentity.h"
#include "store/PairingKeeper.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

StoreFixture::StoreFixture()
    : now(QDateTime(QDate(2024, 6, 10), QTime(12, 0), Qt::UTC))
{
    qputenv("XDG_DATA_HOME", m_home.path().toLocal8Bit());
}

AppStore &StoreFixture::makeStore()
{
    // The old store goes before the new one is built; assigning alone would have both on the same
    // folder for a moment.
    m_store.reset();
    m_store = std::make_unique<AppStore>(
        StoreClocks{[this] { return now; }, [this] { return monotonic; }});
    if (!QTest::qWaitFor([this] { return m_store->pairingKnown(); }, 5000))
        qFatal("the store never read its pairing");
    return *m_store;
}

void StoreFixture::pairWith(const Pairing &pairing)
{
    bool kept = false;
    PairingKeeper::keep(pairing, [&kept](const std::optional<QString> &problem) {
        if (problem)
            qFatal("the pairing was not kept: %s", qPrintable(*problem));
        kept = true;
    });
    if (!QTest::qWaitFor([&kept] { return kept; }, 5000))
        qFatal("keeping the pairing never ended");
}

void StoreFixture::tickAfter(double seconds)
{
    // Rounded once, so both clocks move by the same whole milliseconds: 0.05 becomes 50.
    const qint64 ms = qRound64(seconds * 1000);
    now = now.addMSecs(ms);
    monotonic += std::chrono::milliseconds(ms);
    m_store->tick();
}

void StoreFixture::setWallClock(std::chrono::milliseconds by)
{
    now = now.addMSecs(by.count());
}

void StoreFixture::run(double seconds)
{
    // A span that is no multiple of 0.05 runs over: 0.12 makes three ticks, 150 ms.
    for (double t = 0; t < seconds; t += 0.05)
        tickAfter(0.05);
}

QString StoreFixture::filePath(const QString &name) const
{
    return m_home.path() + u"/Corvane/"_s + name;
}

QByteArray StoreFixture::readFile(const QString &name) const
{
    if (m_store)
        m_store->waitForSaves();
    QFile file(filePath(name));
    // A missing file reads as empty, just like an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void StoreFixture::writeFile(const QString &name, const QByteArray &bytes) const
{
    // After the store's own saves, which would otherwise land on top.
    if (m_store)
        m_store->waitForSaves();
    QDir().mkpath(m_home.path() + u"/Corvane"_s);
    QFile file(filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void StoreFixture::pairWithAServerNowhere()
{
    // Needed only while the identity is made; the folder is deleted on return.
    QTemporaryDir folder;
    const auto identity = ServerIdentity::loadOrCreate(ServerFolder(folder.path()));
    if (!std::holds_alternative<ServerIdentity>(identity))
        qFatal("no identity for the server nowhere");
    pairWith(Pairing{u"00000000-0000-4000-8000-000000000001"_s, u"Test computer"_s,
                     std::get<ServerIdentity>(identity).certificate, QByteArray(32, 'n')});
}
