#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class QDBusPendingCallWatcher;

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

    // What a notification is for, which decides its actions, urgency, sound and how long it
    // stays.
    enum class Kind {
        // An alert that wants an answer: "Launch drone" (LAUNCH) and "Ignore" (IGNORE), critical,
        // with the alarm sound, on screen until it is closed.
        alert,
        // News about the system that matters at once (contact lost in flight): critical, on
        // screen until closed, no sound of its own.
        warning,
        // News that can wait: normal urgency; `expireMs` 0 keeps it until it is closed.
        status,
    };

    struct Content {
        QString title;
        QString body;
        Kind kind = Kind::alert;
        int expireMs = 0;
    };

    // A later post with the same key replaces the earlier notification in place instead of
    // stacking a second one. Every kind can be clicked (default) to bring the window forward.
    // Texts are plain: anything the server would read as markup is escaped.
    void post(const QString &key, const Content &content);
    void post(const QString &key, const QString &title, const QString &body);
    // An alert with a third action, SNOOZE, under this label where the server shows three.
    void post(const QString &key, const Content &content, const QString &snoozeLabel);

    // Closes the key's notification, also one still on its way; nothing when it has none.
    void close(const QString &key);
    // Closes every notification of that kind posted and not yet seen closed.
    void closeAll(Kind kind);
    // Closes every notification posted and not yet seen closed.
    void closeAll();
    // The same, for a process about to exit: waits, at most `waitMs`, for the ids of
    // notifications still on their way and for the service to have been told to close them
    // all, since what is still queued when the process ends never reaches the bus.
    void closeAllBeforeExit(int waitMs);

Q_SIGNALS:
    // The user chose an action on one of our notifications: "LAUNCH", "IGNORE" or "default".
    // The token, when the service sent one, lets the window take focus under Wayland.
    void actionInvoked(const QString &action, const QByteArray &activationToken);
    // The user chose the third action (SNOOZE) of the alert posted under `key`.
    void snoozeChosen(const QString &key);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &action);
    void onActivationToken(uint id, const QString &token);
    void onNotificationClosed(uint id, uint reason);
    void onServiceOwnerChanged(const QString &service, const QString &oldOwner,
                               const QString &newOwner);

private:
    // What is known about the notification of one key. The service hands out the id only in
    // its reply, so while a Notify is on its way a newer post waits in `next` and goes out
    // with that id as replaces_id once it is known.
    struct Slot {
        uint id = 0;
        bool inFlight = false;
        bool closeOnReply = false;
        Kind kind = Kind::alert;
        std::optional<Content> next;
        QString nextSnoozeLabel;
    };

    void sendNext(const QString &key, Slot &slot);
    // Closes the slot's notification now or, while it is on its way, as soon as its id arrives;
    // false once nothing of it is left to wait for.
    bool closeSlot(Slot &slot);
    void onNotifyReply(const QString &key, quint64 generation, QDBusPendingCallWatcher *call);
    void queryCapabilities();
    void queryServerName();
    bool showsThirdAction() const;
    void closeId(uint id);

    bool m_enabled = false;
    // Nearly every server renders markup in the body; assumed until the server says otherwise.
    bool m_bodyMarkup = true;
    // Whether the server lists "actions" and is not one known to draw only two of them; an
    // alert offers its third action only then. Unknown until the server has answered.
    bool m_listsActions = false;
    bool m_drawsTwoActionsAtMost = false;
    // Counts the service's owners, so a reply from one that has gone is not taken for the
    // id of a notification on the current one.
    quint64 m_generation = 0;
    QHash<QString, Slot> m_slots;
    QSet<uint> m_live;
    QHash<uint, QByteArray> m_tokens;
};
