/*
 * Keeps a notification server's state in memory and answers from it. Notify puts an id in the
 * shown set, and dismiss, which CloseNotification also goes through, takes it out and announces
 * the closing. The four bus methods record themselves before they return, while invoke, dismiss
 * and reset leave no record.
 */
#include "FakeNotificationService.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr uint closedByCall = 3;

QStringList defaultCapabilities()
{
    return {u"actions"_s, u"body"_s, u"body-markup"_s, u"sound"_s};
}

const QString defaultServerName = u"corvane_fake_notifications"_s;

} // namespace

FakeNotificationService::FakeNotificationService(QObject *parent)
    : QObject(parent)
    , m_capabilities(defaultCapabilities())
    , m_serverName(defaultServerName)
{}

void FakeNotificationService::reset()
{
    m_calls.clear();
    m_capabilities = defaultCapabilities();
    m_serverName = defaultServerName;
    m_shown.clear();
    // Ids start over, so one handed out before a reset can come up again. What was on screen
    // vanishes without a NotificationClosed.
    m_nextId = 1;
}

void FakeNotificationService::invoke(uint id, const QString &action, const QString &token)
{
    // An empty token sends the action alone. The id is not looked up, and the notification stays
    // in the shown set.
    if (!token.isEmpty())
        Q_EMIT ActivationToken(id, token);
    Q_EMIT ActionInvoked(id, action);
}

void FakeNotificationService::dismiss(uint id, uint reason)
{
    // Only an id still on screen is announced, so dismissing it twice emits one signal.
    if (m_shown.remove(id))
        Q_EMIT NotificationClosed(id, reason);
}

uint FakeNotificationService::Notify(const QString &app_name, uint replaces_id,
                                     const QString &app_icon, const QString &summary,
                                     const QString &body, const QStringList &actions,
                                     const QVariantMap &hints, int expire_timeout)
{
    // Like the common servers: a replaces_id that names nothing on screen gets a new id.
    const uint id = m_shown.contains(replaces_id) ? replaces_id : m_nextId++;
    // With ids at 1, replaces_id 0 gets 1; replacing 1 returns 1 again; once 1 is dismissed,
    // replacing it gets 2.
    m_shown.insert(id);
    record({{u"method"_s, u"Notify"_s},
            {u"app_name"_s, app_name},
            {u"replaces_id"_s, replaces_id},
            {u"app_icon"_s, app_icon},
            {u"summary"_s, summary},
            {u"body"_s, body},
            {u"actions"_s, actions},
            {u"hints"_s, hints},
            {u"expire_timeout"_s, expire_timeout},
            {u"id"_s, id}});
    return id;
}

void FakeNotificationService::CloseNotification(uint id)
{
    // Recorded even when the id is not on screen and no signal follows.
    record({{u"method"_s, u"CloseNotification"_s}, {u"id"_s, id}});
    dismiss(id, closedByCall);
}

QStringList FakeNotificationService::GetCapabilities()
{
    record({{u"method"_s, u"GetCapabilities"_s}});
    return m_capabilities;
}

QString FakeNotificationService::GetServerInformation(QString &vendor, QString &version,
                                                      QString &spec_version)
{
    record({{u"method"_s, u"GetServerInformation"_s}});
    vendor = u"Corvane tests"_s;
    version = u"1"_s;
    spec_version = u"1.2"_s;
    return m_serverName;
}

void FakeNotificationService::record(QVariantMap call)
{
    m_calls.append(std::move(call));
}
