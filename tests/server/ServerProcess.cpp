#include "ServerProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

#include "pairing/PairingProtocol.h"

#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int startMs = 10000;
constexpr int stopMs = 5000;

QString program()
{
    return QString::fromUtf8(CORVANE_SERVER_PROGRAM);
}

} // namespace

ServerProcess::ServerProcess(const QStringList &options, int openFileLimit, Paired paired,
                             Data data)
{
    const qsizetype named = options.indexOf(u"--data"_s);
    if (named >= 0 && named + 1 < options.size())
        m_folder = options.at(named + 1);
    else if (data == Data::environment)
        m_folder = qEnvironmentVariable("XDG_DATA_HOME") + u"/corvane-server"_s;
    else
        m_folder = m_data.path();
    if (paired == Paired::yes && !options.contains(u"--pair"_s)) {
        m_token = addPairing(QString::fromUtf16(computerName));
        if (m_token.isEmpty()) {
            m_failure = u"could not pair a computer before the start"_s;
            return;
        }
    }
    if (openFileLimit > 0) {
        m_process.setChildProcessModifier([openFileLimit] {
            rlimit limit{};
            getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = rlim_t(openFileLimit);
            setrlimit(RLIMIT_NOFILE, &limit);
        });
    }
    m_process.setProgram(program());
    QStringList arguments = QStringList{u"--port"_s, u"0"_s} + options;
    if (!options.contains(u"--data"_s) && data == Data::ownFolder)
        arguments << u"--data"_s << m_folder;
    m_process.setArguments(arguments);
    m_process.start();
    if (!m_process.waitForStarted(startMs)) {
        m_failure = u"could not start %1: %2"_s.arg(program(), m_process.errorString());
        return;
    }
    static const QRegularExpression listening(
        uR"(^corvane-server listening on (https?)://127\.0\.0\.1:(\d+)/api/app/v1/$)"_s);
    const QDeadlineTimer deadline(startMs);
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || m_process.state() != QProcess::Running
            || !m_process.waitForReadyRead(int(deadline.remainingTime()))) {
            m_failure = u"no listening line; stderr: %1"_s.arg(
                QString::fromUtf8(m_process.readAllStandardError()));
            return;
        }
    }
    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
    const QRegularExpressionMatch match = listening.match(line);
    if (!match.hasMatch()) {
        m_failure = u"unexpected first line: %1"_s.arg(line);
        return;
    }
    m_scheme = match.captured(1);
    m_port = match.captured(2).toUShort();
    // A server with nothing paired prints its code on stderr right after the listening line.
    const bool printsCode = paired == Paired::no || options.contains(u"--pair"_s);
    if (printsCode && m_scheme == u"https"_s) {
        static const QRegularExpression codeLine(uR"(Pairing code: (\d{4}-\d{4}) \(valid)"_s);
        m_process.setReadChannel(QProcess::StandardError);
        while (!codeLine.match(QString::fromUtf8(m_errors)).hasMatch()) {
            if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime())))
                break;
            m_errors += m_process.readAllStandardError();
        }
        m_process.setReadChannel(QProcess::StandardOutput);
        m_pairingCode = codeLine.match(QString::fromUtf8(m_errors)).captured(1);
        if (m_pairingCode.isEmpty())
            m_failure = u"no pairing code; stderr: %1"_s.arg(QString::fromUtf8(m_errors));
    }
}

QByteArray ServerProcess::addPairing(const QString &name) const
{
    const Finished paired =
        run({u"--data"_s, m_folder, u"--token-for"_s, name});
    if (!paired.exited || paired.exitCode != 0)
        return {};
    return PairingProtocol::fromText(paired.out.trimmed()).value_or(QByteArray());
}

QByteArray ServerProcess::authorization() const
{
    return PairingProtocol::bearer(m_token);
}

QSslCertificate ServerProcess::certificate() const
{
    QFile file(m_folder + u"/certificate.pem"_s);
    return file.open(QIODevice::ReadOnly) ? QSslCertificate(file.readAll()) : QSslCertificate();
}

QByteArray ServerProcess::errorOutput()
{
    m_errors += m_process.readAllStandardError();
    return m_errors;
}

ServerProcess::~ServerProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // A server that ignores the polite request for stopMs is killed, so no child outlives its
    // test.
    if (!m_process.waitForFinished(stopMs)) {
        m_process.kill();
        m_process.waitForFinished(stopMs);
    }
}

bool ServerProcess::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

QUrl ServerProcess::url(QStringView path) const
{
    QUrl url;
    url.setScheme(m_scheme.isEmpty() ? u"https"_s : m_scheme);
    url.setHost(u"127.0.0.1"_s);
    url.setPort(m_port);
    url.setPath(path.toString());
    return url;
}

QByteArray ServerProcess::standardError()
{
    m_err += m_process.readAllStandardError();
    return m_err;
}

qint64 ServerProcess::peakMemoryKib() const
{
    QFile status(u"/proc/%1/status"_s.arg(m_process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line "VmHWM:    5120 kB" is cut after its six-character label, trimmed to "5120 kB",
        // and gives 5120.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    }
    return -1;
}

double ServerProcess::processorSeconds() const
{
    QFile stat(u"/proc/%1/stat"_s.arg(m_process.processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The program's name, in parentheses, may hold spaces; the fields after it do not.
    const QByteArray text = stat.readAll();
    // The last parenthesis is sought because the name may itself contain one. For "42 (a b) S 1
    // ..." the text from "S" on is split, making the state field index 0.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    constexpr int userTimeField = 11; // utime, counted from the state field after the name
    if (fields.size() <= userTimeField + 1)
        return -1;
    // User time and the system time in the next field are added; 250 ticks at 100 ticks a second
    // give 2.5 seconds.
    const qint64 ticks =
        fields[userTimeField].toLongLong() + fields[userTimeField + 1].toLongLong();
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

ServerProcess::Finished ServerProcess::run(const QStringList &arguments)
{
    QProcess process;
    process.start(program(), arguments);
    Finished finished;
    // On a timeout the defaults stay, exited false and exitCode -1, but the output written so far
    // is still collected below for the failure message.
    if (!process.waitForFinished(startMs)) {
        process.kill();
        process.waitForFinished(stopMs);
    } else {
        finished.exited = process.exitStatus() == QProcess::NormalExit;
        finished.exitCode = process.exitCode();
    }
    finished.out = process.readAllStandardOutput();
    finished.err = process.readAllStandardError();
    return finished;
}
