#include "shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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
    , m_lockPath(dataFolder + u"/instance.lock"_s)
    , m_socketPath(socketPathFor(dataFolder))
{}

SingleInstance::~SingleInstance()
{
    if (m_lockFile >= 0)
        ::close(m_lockFile);
}

bool SingleInstance::claim()
{
    // The kernel holds the lock for as long as this process keeps the file open, so one that
    // dies leaves nothing stale behind, and taking it writes nothing to disk. The file stays:
    // deleting it would let a later start lock a file that another has just replaced.
    m_lockFile =
        ::open(QFile::encodeName(m_lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Only a lock held by another start stops this one. A folder that cannot hold the lock
    // cannot hold the app's files either, so two starts on it have nothing to overwrite: this
    // one runs rather than exiting without a word.
    if (m_lockFile >= 0 && ::flock(m_lockFile, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(m_lockFile);
        m_lockFile = -1;
        return false;
    }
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
