#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// One Notify call as the fake server received it.
struct NotifyCall {
    QString appName;
    uint replacesId = 0;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints; // values keep their D-Bus types: "urgency" arrives as a uchar
    int expireTimeout = 0;
    uint id = 0; // what the fake answered
};

// A fake org.freedesktop.Notifications in a process of its own on a private bus
// (PrivateSessionBus), and this test's view of it. The fake hands out ids from 1, answers a
// replaces_id that is still on screen with that same id, records every call and sends
// NotificationClosed, ActivationToken and ActionInvoked when told to. A notification stays
// until CloseNotification or dismiss(): unlike most servers the fake does not close one after an
// action, so a test says when that happens.
//
// Start it once per test case and reset() it for each test. A restart is for tests about a
// restarted server only: QtDBus learns the new owner of the name asynchronously, and signals the
// new owner sends at once may be dropped until it has.
//
// It talks to the fake over this process's QDBusConnection::sessionBus(), the connection the
// code under test uses too: what that code sent before a call here has reached the fake
// first, so calls() needs no waiting for it. Replies and signals to the code under test arrive
// through the event loop; invoke(), dismiss() and sync() return once they have been handled.
//
//     FakeNotificationServer server(bus.address());
//     QVERIFY(server.start());
//     notifications.post(...);
//     QTRY_COMPARE(server.notifyCalls().size(), 1);
//     QVERIFY(server.invoke(server.notifyCalls().constFirst().id, u"LAUNCH"_s, u"token"_s));
class FakeNotificationServer {
public:
    explicit FakeNotificationServer(QString busAddress);
    ~FakeNotificationServer();
    FakeNotificationServer(const FakeNotificationServer &) = delete;
    FakeNotificationServer &operator=(const FakeNotificationServer &) = delete;

    // Starts the fake, unless it runs, and waits until it owns org.freedesktop.Notifications. A
    // fake started again after stop() is a new owner with new ids, as after a desktop's server
    // restarts.
    bool start();
    void stop();
    // Forgets every call and notification; ids start from 1 again, capabilities are the default.
    void reset() const;

    // Every call received, oldest first, as the fake's recorded maps ("method" and the
    // arguments under their freedesktop names); only those of `method` when given.
    QList<QVariantMap> calls(const QString &method = {}) const;
    QList<NotifyCall> notifyCalls() const;
    // The ids of the CloseNotification calls, in order.
    QList<uint> closeRequests() const;

    // What GetCapabilities answers from now on; by default actions, body, body-markup, sound.
    void setCapabilities(const QStringList &capabilities) const;
    // The name GetServerInformation answers from now on, to stand in for a desktop's server.
    void setServerName(const QString &name) const;

    // As when the user clicks `action` (the token first, when not empty).
    bool invoke(uint id, const QString &action, const QString &token = {}) const;
    // As when the user closes the notification (reason 2) or it expires (1).
    bool dismiss(uint id, uint reason = 2) const;
    // Waits until everything the fake sent so far (replies and signals) has been handled here.
    bool sync() const;

private:
    QString m_busAddress;
    QProcess m_process;
};
