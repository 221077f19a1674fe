/*
 * Writes a bus configuration into a temporary folder, runs dbus-daemon on it in the foreground and
 * takes the bus address from the first line the daemon prints. The socket lives in that same
 * folder, so each object has a bus of its own. start() has to succeed before exportAsSessionBus(),
 * which would otherwise export an empty address.
 */
#include "PrivateSessionBus.h"

#include "ChildProcess.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int startTimeoutMs = 10000;

// The folder's path is escaped because it lands inside XML, where an ampersand in it would break
// the document.
QByteArray config(const QString &socketDir)
{
    return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)"_ba
           + socketDir.toHtmlEscaped().toUtf8() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)"_ba;
}

} // namespace

PrivateSessionBus::PrivateSessionBus() = default;

PrivateSessionBus::~PrivateSessionBus()
{
    ChildProcess::stop(m_daemon);
}

bool PrivateSessionBus::start()
{
    if (!m_dir.isValid()) {
        m_error = u"no temporary folder: "_s + m_dir.errorString();
        return false;
    }
    const QString configPath = m_dir.filePath(u"bus.conf"_s);
    QFile file(configPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(config(m_dir.path())) < 0) {
        m_error = u"can't write "_s + configPath;
        return false;
    }
    // Closing flushes QFile's buffer; the daemon opens the file by its path and could otherwise
    // find it empty.
    file.close();
    ChildProcess::prepare(m_daemon);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start(u"dbus-daemon"_s,
                   {u"--config-file="_s + configPath, u"--nofork"_s, u"--print-address"_s});
    // One wait may bring only part of a line, so this goes on until a newline is there. The
    // timeout applies to each wait, not to the whole start.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(startTimeoutMs)) {
    }
    if (!m_daemon.canReadLine()) {
        m_error = u"dbus-daemon did not start: "_s + m_daemon.errorString();
        ChildProcess::stop(m_daemon);
        return false;
    }
    m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    return true;
}

void PrivateSessionBus::exportAsSessionBus() const
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
}
