#include "store/DesktopNotifications.h"

#include "store/AppIdentity.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString service = u"org.freedesktop.Notifications"_s;
const QString path = u"/org/freedesktop/Notifications"_s;
const QString interface = u"org.freedesktop.Notifications"_s;

// Freedesktop sound theme name; servers without it fall back to their own alert sound.
const QString alarmSound = u"alarm-clock-elapsed"_s;

constexpr uchar normalUrgency = 1;
constexpr uchar criticalUrgency = 2;

const QString snoozeAction = u"SNOOZE"_s;

bool isOurAction(const QString &action)
{
    return action == "LAUNCH"_L1 || action == "IGNORE"_L1 || action == "default"_L1;
}

// Servers that list "actions" but draw no more than two buttons, by the name they give in
// GetServerInformation; a third action there would be out of reach.
bool drawsTwoActionsAtMost(const QString &serverName)
{
    return serverName.compare(u"noctalia"_s, Qt::CaseInsensitive) == 0;
}

QDBusMessage methodCall(const QString &method)
{
    return QDBusMessage::createMethodCall(service, path, interface, method);
}

} // namespace

DesktopNotifications::DesktopNotifications(QObject *parent)
    : QObject(parent)
{}

bool DesktopNotifications::setUp()
{
    if (m_enabled)
        return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // Naming the service makes QtDBus accept these signals only from the name's current
    // owner: any other client on the bus could send an ActionInvoked and launch the drone.
    bus.connect(service, path, interface, u"ActionInvoked"_s, this,
                SLOT(onActionInvoked(uint, QString)));
    bus.connect(service, path, interface, u"ActivationToken"_s, this,
                SLOT(onActivationToken(uint, QString)));
    bus.connect(service, path, interface, u"NotificationClosed"_s, this,
                SLOT(onNotificationClosed(uint, uint)));
    auto *watcher =
        new QDBusServiceWatcher(service, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &DesktopNotifications::onServiceOwnerChanged);
    m_enabled = true;
    queryCapabilities();
    queryServerName();
    return true;
}

void DesktopNotifications::post(const QString &key, const QString &title, const QString &body)
{
    post(key, Content{title, body, Kind::alert, 0});
}

void DesktopNotifications::post(const QString &key, const Content &content)
{
    post(key, content, QString());
}

void DesktopNotifications::post(const QString &key, const Content &content,
                                const QString &snoozeLabel)
{
    if (!m_enabled)
        return;
    Slot &slot = m_slots[key];
    slot.next = content;
    slot.nextSnoozeLabel = snoozeLabel;
    slot.closeOnReply = false;
    if (!slot.inFlight)
        sendNext(key, slot);
}

bool DesktopNotifications::closeSlot(Slot &slot)
{
    slot.next.reset();
    if (slot.id != 0) {
        closeId(slot.id);
        m_live.remove(slot.id);
        m_tokens.remove(slot.id);
        slot.id = 0;
    }
    // A notification still on its way belongs to what just ended: close it as soon as its id
    // arrives.
    slot.closeOnReply = slot.inFlight;
    return slot.inFlight;
}

void DesktopNotifications::close(const QString &key)
{
    const auto it = m_slots.find(key);
    if (it == m_slots.end())
        return;
    if (!closeSlot(*it))
        m_slots.erase(it);
}

void DesktopNotifications::closeAll(Kind kind)
{
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        if (it->kind == kind && !closeSlot(*it))
            it = m_slots.erase(it);
        else
            ++it;
    }
}

void DesktopNotifications::closeAll()
{
    if (!m_enabled)
        return;
    for (const uint id : std::as_const(m_live))
        closeId(id);
    m_live.clear();
    m_tokens.clear();
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        it->id = 0;
        if (!closeSlot(*it))
            it = m_slots.erase(it);
        else
            ++it;
    }
}

void DesktopNotifications::closeAllBeforeExit(int waitMs)
{
    if (!m_enabled)
        return;
    closeAll();
    const QDeadlineTimer deadline(waitMs);
    // The replies of Notify calls on their way bring the ids that closeAll() left to close.
    const auto inFlight = [this] {
        return std::any_of(m_slots.cbegin(), m_slots.cend(),
                           [](const Slot &slot) { return slot.inFlight; });
    };
    while (inFlight() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                            | QEventLoop::WaitForMoreEvents,
                                        int(deadline.remainingTime()));
    }
    // The bus keeps each connection's messages in order, and the service answers in order: once
    // it has answered this, it has had every close sent before.
    QDBusPendingCall answered = QDBusConnection::sessionBus().asyncCall(
        methodCall(u"GetServerInformation"_s), int(std::max<qint64>(1, deadline.remainingTime())));
    answered.waitForFinished();
}

void DesktopNotifications::sendNext(const QString &key, Slot &slot)
{
    const Content content = *std::exchange(slot.next, std::nullopt);
    const QString snoozeLabel = std::exchange(slot.nextSnoozeLabel, QString());
    slot.kind = content.kind;
    const QString desktopId = AppIdentity::desktopId.toString();
    QVariantMap hints{
        {u"urgency"_s,
         QVariant::fromValue(content.kind == Kind::status ? normalUrgency : criticalUrgency)},
        {u"desktop-entry"_s, desktopId},
        {u"category"_s, u"device"_s},
    };
    QStringList actions{u"default"_s, QString()};
    if (content.kind == Kind::alert) {
        hints.insert(u"sound-name"_s, alarmSound);
        actions = QStringList{u"LAUNCH"_s, u"Launch drone"_s, u"IGNORE"_s, u"Ignore"_s};
        if (!snoozeLabel.isEmpty() && showsThirdAction())
            actions << snoozeAction << snoozeLabel;
        actions << u"default"_s << QString();
    }
    // The summary is plain text by definition: servers that render markup do so in the body
    // only, so escaping the title would show "&amp;" on every conforming server. The body is
    // escaped when the server renders markup in it, and sent as it is when it does not.
    const QString body = m_bodyMarkup ? content.body.toHtmlEscaped() : content.body;
    QDBusMessage call = methodCall(u"Notify"_s);
    call << AppIdentity::name.toString() << slot.id << desktopId << content.title << body << actions
         << hints << content.expireMs;
    slot.inFlight = true;
    auto *watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key, generation = m_generation](QDBusPendingCallWatcher *finished) {
                onNotifyReply(key, generation, finished);
            });
}

void DesktopNotifications::onNotifyReply(const QString &key, quint64 generation,
                                         QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    const auto it = m_slots.find(key);
    if (it == m_slots.end())
        return;
    it->inFlight = false;
    const bool closeNow = std::exchange(it->closeOnReply, false);
    const QDBusPendingReply<uint> reply = *call;
    if (!reply.isError() && generation == m_generation) {
        const uint id = reply.value();
        if (closeNow) {
            closeId(id);
        } else {
            it->id = id;
            m_live.insert(id);
        }
    }
    if (it->next)
        sendNext(key, *it);
    else if (it->id == 0)
        m_slots.erase(it);
}

void DesktopNotifications::queryCapabilities()
{
    auto *watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(methodCall(u"GetCapabilities"_s)), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation = m_generation](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                const QDBusPendingReply<QStringList> reply = *finished;
                if (!reply.isError() && generation == m_generation) {
                    m_bodyMarkup = reply.value().contains(u"body-markup"_s);
                    m_listsActions = reply.value().contains(u"actions"_s);
                }
            });
}

void DesktopNotifications::queryServerName()
{
    auto *watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(methodCall(u"GetServerInformation"_s)), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation = m_generation](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                // The name comes first of the four strings the server answers.
                const QDBusPendingReply<QString, QString, QString, QString> reply = *finished;
                if (!reply.isError() && generation == m_generation)
                    m_drawsTwoActionsAtMost = drawsTwoActionsAtMost(reply.argumentAt<0>());
            });
}

bool DesktopNotifications::showsThirdAction() const
{
    return m_listsActions && !m_drawsTwoActionsAtMost;
}

void DesktopNotifications::closeId(uint id)
{
    QDBusMessage call = methodCall(u"CloseNotification"_s);
    call << id;
    QDBusConnection::sessionBus().send(call);
}

void DesktopNotifications::onActionInvoked(uint id, const QString &action)
{
    if (!m_live.contains(id))
        return;
    // A token is good for one activation only.
    const QByteArray token = m_tokens.take(id);
    if (isOurAction(action))
        Q_EMIT actionInvoked(action, token);
    if (action != snoozeAction)
        return;
    // Found first and told after: what the store does about it may post or close.
    QString key;
    for (auto it = m_slots.cbegin(); it != m_slots.cend() && key.isEmpty(); ++it) {
        if (it->id == id && it->kind == Kind::alert)
            key = it.key();
    }
    if (!key.isEmpty())
        Q_EMIT snoozeChosen(key);
}

void DesktopNotifications::onActivationToken(uint id, const QString &token)
{
    if (m_live.contains(id))
        m_tokens.insert(id, token.toUtf8());
}

void DesktopNotifications::onNotificationClosed(uint id, uint)
{
    if (!m_live.remove(id))
        return;
    m_tokens.remove(id);
    // The next post of that key makes a fresh notification rather than naming a gone one.
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        if (it->id == id)
            it->id = 0;
        if (it->id == 0 && !it->inFlight)
            it = m_slots.erase(it);
        else
            ++it;
    }
}

void DesktopNotifications::onServiceOwnerChanged(const QString &, const QString &,
                                                 const QString &newOwner)
{
    // Ids are the old owner's; on a restarted service they name nothing, or someone else's.
    ++m_generation;
    m_live.clear();
    m_tokens.clear();
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        it->id = 0;
        it->closeOnReply = false;
        if (it->inFlight)
            ++it;
        else
            it = m_slots.erase(it);
    }
    m_bodyMarkup = true;
    m_listsActions = false;
    m_drawsTwoActionsAtMost = false;
    if (!newOwner.isEmpty()) {
        queryCapabilities();
        queryServerName();
    }
}
