#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// org.freedesktop.Notifications as a desktop's notification server offers it, without showing
// anything: it hands out ids, remembers which are on screen and records every call it gets.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit FakeNotificationService(QObject *parent = nullptr);

    // Every call received, oldest first: a map with "method" and the call's arguments under
    // their names in the freedesktop interface; Notify also has the "id" it answered.
    QVariantList calls() const { return m_calls; }
    void setCapabilities(const QStringList &capabilities) { m_capabilities = capabilities; }
    void setServerName(const QString &name) { m_serverName = name; }
    // Back to a server just started: nothing recorded or shown, ids from 1, default capabilities
    // and name.
    void reset();

    // What the server does when the user clicks an action: the token first, then the action.
    void invoke(uint id, const QString &action, const QString &token);
    // What the server does when the notification goes away other than by CloseNotification.
    void dismiss(uint id, uint reason);

public Q_SLOTS:
    uint Notify(const QString &app_name, uint replaces_id, const QString &app_icon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int expire_timeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();
    QString GetServerInformation(QString &vendor, QString &version, QString &spec_version);

Q_SIGNALS:
    void NotificationClosed(uint id, uint reason);
    void ActionInvoked(uint id, const QString &action_key);
    void ActivationToken(uint id, const QString &activation_token);

private:
    void record(QVariantMap call);

    QVariantList m_calls;
    QStringList m_capabilities;
    QString m_serverName;
    QSet<uint> m_shown;
    uint m_nextId = 1;
};
