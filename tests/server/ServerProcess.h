#pragma once

#include <QByteArray>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

// One corvane-server for one test: started with --port 0 and the given options, its port read
// from the "listening on" line, ended when this goes. Unless the options name a --data folder it
// keeps its data in one of its own, which goes with it, so every server starts afresh. It is
// paired with one computer before it starts (--token-for), whose token and the server's
// certificate the test gets, so that its requests go the secured way; or it starts with nothing
// paired and prints its pairing code.
//
//   ServerProcess server({u"--speed"_s, u"20"_s});
//   QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
//   HttpClient http(server);
//   http.get(server.url(u"/api/app/v1/state"));
class ServerProcess {
public:
    enum class Paired { yes, no };
    // The name the pairing made before the start goes by.
    static constexpr char16_t computerName[] = u"Test computer";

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
                           Paired paired = Paired::yes, Data data = Data::ownFolder);
    ~ServerProcess();
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    // Empty once the server listens; otherwise why it does not.
    QString failure() const { return m_failure; }
    bool isRunning() const;
    quint16 port() const { return m_port; }
    // An https URL of the server on 127.0.0.1 (http with --insecure-loopback).
    QUrl url(QStringView path) const;
    // The folder it keeps its identity, pairings and settings in.
    QString dataFolder() const { return m_folder; }
    // The paired computer's token, raw (empty when started unpaired), and as its header.
    QByteArray token() const { return m_token; }
    QByteArray authorization() const;
    // The certificate the server shows.
    QSslCertificate certificate() const;
    // The code a server started with nothing paired printed, "4821-3907"; empty otherwise.
    QString pairingCode() const { return m_pairingCode; }
    // All the server has written on stderr so far.
    QByteArray errorOutput();
    // Adds another pairing (--token-for) and gives its raw token; empty when it fails.
    QByteArray addPairing(const QString &name) const;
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
    QString m_folder;
    QProcess m_process;
    QByteArray m_err;
    quint16 m_port = 0;
    QString m_scheme;
    QString m_failure;
    QByteArray m_token;
    QString m_pairingCode;
    QByteArray m_errors;
};
