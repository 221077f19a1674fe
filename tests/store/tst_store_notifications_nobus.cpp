#include "store/DesktopNotifications.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Runs with the session bus cut off (DBUS_SESSION_BUS_ADDRESS=disabled:), as on a machine
// without a desktop session. A process of its own: QtDBus keeps its first session connection.
class NotificationsWithoutBusTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withoutASessionBusSetUpFailsAndEverythingElseIsSkipped();
};

void NotificationsWithoutBusTest::withoutASessionBusSetUpFailsAndEverythingElseIsSkipped()
{
    QVERIFY(!QDBusConnection::sessionBus().isConnected());
    DesktopNotifications notifications;
    QSignalSpy actions(&notifications, &DesktopNotifications::actionInvoked);
    QVERIFY(!notifications.setUp());
    notifications.post(u"m-1"_s, u"Someone you don't know is at the driveway"_s, u"Body"_s);
    notifications.post(u"m-1"_s, u"Again"_s, u"Body"_s);
    notifications.closeAll();
    QVERIFY(!notifications.setUp());
    QCoreApplication::processEvents();
    QCOMPARE(actions.count(), 0);
}

QTEST_GUILESS_MAIN(NotificationsWithoutBusTest)
#include "tst_store_notifications_nobus.moc"
