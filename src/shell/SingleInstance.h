#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;

// One Corvane per data folder: two would run two simulators and write the same files. The
// first start holds a lock in the data folder and listens on a local socket; a later start
// finds the lock taken, asks the first to come forward and then exits.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True for the first instance: it now owns the folder and listens for later starts.
    bool claim();
    // From a later start: asks the running instance to bring its window forward, passing on
    // this start's activation token (Wayland). False when nobody answered.
    bool handOver(const QByteArray &activationToken);

Q_SIGNALS:
    void raiseRequested(const QByteArray &activationToken);

private:
    void readRequest();

    QString m_lockPath;
    QString m_socketPath;
    int m_lockFile = -1;
    QLocalServer *m_server = nullptr;
};
