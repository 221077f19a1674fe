#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A dbus-daemon of the test's own, stopped with this object. It activates no services, so
// nothing installed on the machine (a real notification server, say) ever appears on it.
//
//     PrivateSessionBus bus;                 // e.g. a member of the test class
//     QVERIFY2(bus.start(), qPrintable(bus.errorString()));
//     bus.exportAsSessionBus();              // before the first QDBusConnection::sessionBus()
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    // Starts the daemon and waits until it listens. False, with errorString(), when it can't.
    bool start();
    QString address() const { return m_address; }
    QString errorString() const { return m_error; }

    // Points DBUS_SESSION_BUS_ADDRESS at this bus, for this process and the ones it starts.
    // QtDBus connects to the session bus once per process and keeps that connection, so this
    // must come before anything calls QDBusConnection::sessionBus().
    void exportAsSessionBus() const;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
};
