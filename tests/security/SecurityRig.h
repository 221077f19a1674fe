#pragma once

#include "ServerProcess.h"
#include "link/PairingExchange.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <optional>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

// Small helpers the attacker and user cases share.
namespace SecurityRig {

// Runs a whole pairing exchange with corvane at that port and waits for its end.
inline PairingExchange::Result pairAt(quint16 port, const QString &code,
                                      const QString &name = u"Study PC"_s)
{
    std::optional<PairingExchange::Result> result;
    PairingExchange::run(u"127.0.0.1"_s, port, code, name,
                         [&result](PairingExchange::Result r) { result = std::move(r); });
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, 30000))
        qFatal("the pairing exchange never ended");
    return *result;
}

inline std::optional<PairingExchange::Failure::Kind> failureOf(const PairingExchange::Result &result)
{
    if (const auto *failure = std::get_if<PairingExchange::Failure>(&result))
        return failure->kind;
    return std::nullopt;
}

// The pairings corvane-server keeps, as its file holds them.
inline QJsonArray pairings(const ServerProcess &server)
{
    QFile file(server.dataFolder() + u"/pairings.json"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

inline QString pairingIdOf(const ServerProcess &server, const QString &name)
{
    for (const QJsonValue value : pairings(server)) {
        if (value[u"name"_s].toString() == name)
            return value[u"id"_s].toString();
    }
    return {};
}

// A file's permission bits; -1 when it is not there.
inline int modeOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

} // namespace SecurityRig
