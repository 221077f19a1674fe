#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

// One corvane-server for one test: started with --port 0 and the given options, its port read
// from the "listening on" line, ended when this goes. Unless the options name a --data folder it
// keeps its settings in one of its own, which goes with it, so every server starts afresh.
//
//   ServerProcess server({u"--speed"_s, u"20"_s});
//   QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
//   http.get(server.url(u"/api/app/v1/state"));
class ServerProcess {
public:
    // How a server run to its end finished.
    struct Finished {
        bool exited = false; // false: still running after the wait, or crashed
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };

    // Where the server keeps its settings and its armed state.
    enum class Data {
        ownFolder,   // a temporary folder of its own, unless the options name one
        environment, // its default, under $XDG_DATA_HOME
    };

    // openFileLimit, when not 0, is the server's limit on open file descriptors.
    explicit ServerProcess(const QStringList &options = {}, int openFileLimit = 0,
                           Data data = Data::ownFolder);
    ~ServerProcess();
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    // Empty once the server listens; otherwise why it does not.
    QString failure() const { return m_failure; }
    bool isRunning() const;
    quint16 port() const { return m_port; }
    QUrl url(QStringView path) const;
    // The most memory the server has held at once so far (VmHWM), in KiB; -1 when unknown.
    qint64 peakMemoryKib() const;
    // Processor time the server has used so far, in seconds; -1 when unknown.
    double processorSeconds() const;
    // Everything the server has written on stderr so far.
    QByteArray standardError();

    // Runs the server with exactly these arguments until it ends by itself.
    static Finished run(const QStringList &arguments);

private:
    QTemporaryDir m_data;
    QProcess m_process;
    QByteArray m_err;
    quint16 m_port = 0;
    QString m_failure;
};
