#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

// Alerts on the desktop through org.freedesktop.Notifications on the session bus. Every call
// is asynchronous: nothing here waits for the bus on the main thread. Without a session bus or
// a notification service everything is skipped silently.
class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    explicit DesktopNotifications(QObject *parent = nullptr);

    // Subscribes to the service's signals. False when there is no session bus; later calls
    // then do nothing.
    bool setUp();

    // Posts an alert with the actions "Launch drone" (LAUNCH), "Ignore" (IGNORE) and a click on
    // the notification itself (default). A later post with the same key replaces the earlier
    // notification instead of stacking a second one. Texts are plain: anything the server would
    // read as markup is escaped.
    void post(const QString &key, const QString &title, const QString &body);

    // Closes every notification posted and not yet seen closed.
    void closeAll();

Q_SIGNALS:
    // The user chose an action on one of our notifications: "LAUNCH", "IGNORE" or "default".
    // The token, when the service sent one, lets the window take focus under Wayland.
    void actionInvoked(const QString &action, const QByteArray &activationToken);
};
