#include "XvfbDisplay.h"

#include "ChildProcess.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int startTimeoutMs = 10000;

} // namespace

XvfbDisplay::~XvfbDisplay()
{
    ChildProcess::stop(m_server);
}

bool XvfbDisplay::start()
{
    ChildProcess::prepare(m_server);
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.setStandardErrorFile(QProcess::nullDevice());
    // With -displayfd the server picks a free display itself and writes its number once it
    // listens, so tests running side by side never race for one.
    m_server.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1920x1200x24"_s,
                               u"-nolisten"_s, u"tcp"_s});
    if (!m_server.waitForStarted(startTimeoutMs)) {
        m_error = u"Xvfb did not start: "_s + m_server.errorString();
        return false;
    }
    while (!m_server.canReadLine() && m_server.waitForReadyRead(startTimeoutMs)) {
    }
    if (!m_server.canReadLine()) {
        m_error = u"Xvfb gave no display number"_s;
        ChildProcess::stop(m_server);
        return false;
    }
    m_name = u":"_s + QString::fromLatin1(m_server.readLine().trimmed());
    return true;
}
