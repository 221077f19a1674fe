/*
 * Runs the fake notification service as a child process and steers it with blocking D-Bus calls on
 * a control interface of its own. start() hands the child the bus address and waits for its ready
 * line; commands then go through control() on the session connection. Recorded calls come back as
 * variant maps, which calls() unpacks and filters and notifyCalls() and closeRequests() turn into
 * plain values.
 */
#include "FakeNotificationServer.h"

#include "ChildProcess.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QEventLoop>
#include <QProcessEnvironment>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int startTimeoutMs = 10000;
constexpr int syncTimeoutMs = 5000;

const QString service = u"org.freedesktop.Notifications"_s;
const QString controlPath = u"/app/corvane/test/FakeNotifications"_s;
const QString controlInterface = u"app.corvane.test.FakeNotifications"_s;

// Blocks without running the event loop, so signals wait until the loop runs again. A failed call
// comes back as an error message, which calls() and sync() recognise by its type.
QDBusMessage control(const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, controlPath, controlInterface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call);
}

// Containers inside variants come back from QtDBus still marshalled.
QVariantMap map(const QVariant &value)
{
    return qdbus_cast<QVariantMap>(value);
}

} // namespace

FakeNotificationServer::FakeNotificationServer(QString busAddress)
    : m_busAddress(std::move(busAddress))
{}

FakeNotificationServer::~FakeNotificationServer()
{
    stop();
}

bool FakeNotificationServer::start()
{
    if (m_process.state() == QProcess::Running)
        return true;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_busAddress);
    m_process.setProcessEnvironment(environment);
    // Passes the child's error output through to the test's own and leaves standard output for the
    // ready line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ChildProcess::prepare(m_process);
    m_process.start(QString::fromUtf8(CORVANE_FAKE_NOTIFICATIONS), {});
    // Output may arrive in pieces, so this waits until a whole line is there. It ends early when a
    // wait runs out or the child exits, and start() then returns false.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(startTimeoutMs)) {
    }
    return m_process.canReadLine() && m_process.readLine().trimmed() == "ready";
}

void FakeNotificationServer::stop()
{
    ChildProcess::stop(m_process);
}

void FakeNotificationServer::reset() const
{
    control(u"Reset"_s);
}

QList<QVariantMap> FakeNotificationServer::calls(const QString &method) const
{
    const QDBusMessage reply = control(u"Calls"_s);
    QList<QVariantMap> calls;
    // A failed call gives an empty list, the same as when nothing was recorded.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return calls;
    const auto recorded = qdbus_cast<QVariantList>(reply.arguments().constFirst());
    for (const QVariant &entry : recorded) {
        QVariantMap call = map(entry);
        if (method.isEmpty() || call.value(u"method"_s) == method)
            calls.append(std::move(call));
    }
    return calls;
}

QList<NotifyCall> FakeNotificationServer::notifyCalls() const
{
    QList<NotifyCall> notifies;
    for (const QVariantMap &call : calls(u"Notify"_s)) {
        // The values are in the order of NotifyCall's fields, so a change there must be made here
        // too. The hints are a nested map and need unpacking once more.
        notifies.append({call.value(u"app_name"_s).toString(),
                         call.value(u"replaces_id"_s).toUInt(),
                         call.value(u"app_icon"_s).toString(), call.value(u"summary"_s).toString(),
                         call.value(u"body"_s).toString(), call.value(u"actions"_s).toStringList(),
                         map(call.value(u"hints"_s)), call.value(u"expire_timeout"_s).toInt(),
                         call.value(u"id"_s).toUInt()});
    }
    return notifies;
}

QList<uint> FakeNotificationServer::closeRequests() const
{
    QList<uint> ids;
    for (const QVariantMap &call : calls(u"CloseNotification"_s))
        ids.append(call.value(u"id"_s).toUInt());
    return ids;
}

void FakeNotificationServer::setCapabilities(const QStringList &capabilities) const
{
    control(u"SetCapabilities"_s, {capabilities});
}

void FakeNotificationServer::setServerName(const QString &name) const
{
    control(u"SetServerName"_s, {name});
}

// The Echo goes out after the Invoke, so its signal arrives behind those that the action caused; a
// true result means they have been handled.
bool FakeNotificationServer::invoke(uint id, const QString &action, const QString &token) const
{
    control(u"Invoke"_s, {id, action, token});
    return sync();
}

bool FakeNotificationServer::dismiss(uint id, uint reason) const
{
    control(u"Dismiss"_s, {id, reason});
    return sync();
}

bool FakeNotificationServer::sync() const
{
    // Signals from one sender are handled here in the order sent, and the fake answered
    // everything it got before the Echo before it echoes. No sender is named: after a restart
    // QtDBus may not know the name's new owner yet, and only the fake sends on this path.
    QEventLoop loop;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Connected before the Echo is sent, so that its signal can't be missed.
    if (!bus.connect(QString(), controlPath, controlInterface, u"Echoed"_s, &loop, SLOT(quit())))
        return false;
    QTimer::singleShot(syncTimeoutMs, &loop, [&loop] { loop.exit(1); });
    // Echoed ends the loop with 0 and the timer with 1, so a time-out gives false.
    const bool echoed = control(u"Echo"_s).type() == QDBusMessage::ReplyMessage && loop.exec() == 0;
    bus.disconnect(QString(), controlPath, controlInterface, u"Echoed"_s, &loop, SLOT(quit()));
    return echoed;
}
