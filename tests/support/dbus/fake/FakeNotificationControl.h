#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>

class FakeNotificationService;

// The test's handle on the fake server, on the bus beside it: read what it recorded, and make
// it send the signals a user's clicks would.
class FakeNotificationControl : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.corvane.test.FakeNotifications")

public:
    explicit FakeNotificationControl(FakeNotificationService &service, QObject *parent = nullptr);

public Q_SLOTS:
    QVariantList Calls();
    void Reset();
    void SetCapabilities(const QStringList &capabilities);
    void SetServerName(const QString &name);
    void Invoke(uint id, const QString &action, const QString &token);
    void Dismiss(uint id, uint reason);
    // Answers with the Echoed signal: once it arrives, every signal sent before it has too.
    void Echo();

Q_SIGNALS:
    void Echoed();

private:
    FakeNotificationService &m_service;
};
