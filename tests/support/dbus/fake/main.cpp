// A stand-in for the desktop's notification server on a test's private session bus. It runs
// in a process of its own because a service on the caller's thread would block the calls the
// code under test makes to it. It prints "ready" once its name is on the bus.
#include "FakeNotificationControl.h"
#include "FakeNotificationService.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    FakeNotificationService service;
    FakeNotificationControl control(service);
    const auto exported = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals;
    if (!bus.registerObject(u"/org/freedesktop/Notifications"_s, &service, exported)
        || !bus.registerObject(u"/app/corvane/test/FakeNotifications"_s, &control, exported)
        || !bus.registerService(u"org.freedesktop.Notifications"_s)) {
        std::fprintf(stderr, "fake notifications: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
