#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int handOverTimeoutMs = 2000;
constexpr QByteArrayView raiseRequest = "raise ";

// Unix socket paths are short (108 bytes), so the socket is named after a hash of the folder
// and lives in the runtime folder rather than inside the data folder.
QString socketPathFor(const QString &dataFolder)
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    const QByteArray hash =
        QCryptographicHash::hash(dataFolder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return runtime + u"/corvane-"_s + QString::fromLatin1(hash);
}

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent)
    , m_socketPath(socketPathFor(dataFolder))
    , m_lock(std::make_unique<QLockFile>(dataFolder + u"/instance.lock"_s))
{}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
    // A lock left by a process that died is taken over by QLockFile itself.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
        return false;
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->listen(m_socketPath);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readRequest);
    return true;
}

bool SingleInstance::handOver(const QByteArray &activationToken)
{
    QLocalSocket socket;
    // The first instance may still be starting: give it a moment to listen.
    for (int waitedMs = 0; waitedMs < handOverTimeoutMs; waitedMs += 100) {
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(100))
            break;
        QThread::msleep(100);
    }
    if (socket.state() != QLocalSocket::ConnectedState)
        return false;
    socket.write(raiseRequest.toByteArray() + activationToken + '\n');
    return socket.waitForBytesWritten(handOverTimeoutMs);
}

void SingleInstance::readRequest()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine(4096).trimmed();
            if (line.startsWith("raise"))
                Q_EMIT raiseRequested(line.mid(raiseRequest.size()).trimmed());
            socket->disconnectFromServer();
        });
    }
}
