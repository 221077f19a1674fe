/*
 * Forwards the control calls that arrive from a test to the FakeNotificationService. Echo() alone
 * leaves the service untouched and only emits a signal, which marks a point in the order of what
 * was sent.
 */
#include "FakeNotificationControl.h"

#include "FakeNotificationService.h"

// Keeps a reference only, so the service must outlive this object.
FakeNotificationControl::FakeNotificationControl(FakeNotificationService &service, QObject *parent)
    : QObject(parent)
    , m_service(service)
{}

QVariantList FakeNotificationControl::Calls()
{
    return m_service.calls();
}

void FakeNotificationControl::Reset()
{
    m_service.reset();
}

void FakeNotificationControl::SetCapabilities(const QStringList &capabilities)
{
    m_service.setCapabilities(capabilities);
}

void FakeNotificationControl::SetServerName(const QString &name)
{
    m_service.setServerName(name);
}

void FakeNotificationControl::Invoke(uint id, const QString &action, const QString &token)
{
    m_service.invoke(id, action, token);
}

void FakeNotificationControl::Dismiss(uint id, uint reason)
{
    m_service.dismiss(id, reason);
}

void FakeNotificationControl::Echo()
{
    Q_EMIT Echoed();
}
