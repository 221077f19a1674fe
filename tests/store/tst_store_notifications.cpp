/*
 * Tests DesktopNotifications against a fake notification service on a private session bus, so the
 * user's desktop is never involved. The bus and the fake last for the whole run, while each test
 * gets a freshly set up DesktopNotifications. Posts are asynchronous: a test posts, waits until
 * the fake has recorded the call, and uses sync() to be sure that the reply has been handled
 * before it looks at ids. In the other direction the fake plays the user by closing notifications
 * or invoking actions, and a signal spy shows what gets through to the app.
 */
#include "FakeNotificationServer.h"
#include "PrivateSessionBus.h"
#include "store/AppIdentity.h"
#include "store/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString title = u"Someone you don't know is at the driveway"_s;
const QString body = u"Launch the drone to keep an eye on them?"_s;

} // namespace

class NotificationsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void anAlertCarriesItsTextsActionsAndCriticalHints();
    void onlyTheBodyIsEscapedAndOnlyForServersThatReadMarkup_data();
    void onlyTheBodyIsEscapedAndOnlyForServersThatReadMarkup();
    void postsOfOneKeyReplaceEachOtherEvenBeforeTheFirstReply_data();
    void postsOfOneKeyReplaceEachOtherEvenBeforeTheFirstReply();
    void aNotificationTheUserClosedIsPostedAfreshNotReplaced();
    void closeAllClosesEveryNotificationStillShownAndOnlyOnce();
    void closeAllAlsoClosesANotificationStillOnItsWay();
    void actionsOnOurNotificationReachTheAppWithTheirToken_data();
    void actionsOnOurNotificationReachTheAppWithTheirToken();
    void otherIdsAndOtherActionsAreIgnoredAndTheirTokensNotReused();
    void anActionSignalFromAnotherBusClientIsIgnored();
    void afterTheServiceRestartsOldIdsAreForgotten();
    void withoutTheServiceNothingHangsAndOneThatAppearsLaterIsUsed();

private:
    // Posts and waits until the fake has answered and the answer has been handled here.
    uint postAndWait(const QString &key, const QString &summary = title);

    // Members are destroyed in reverse order, so the notifications go before the fake and the fake
    // before the bus that both use.
    PrivateSessionBus m_bus;
    std::unique_ptr<FakeNotificationServer> m_server;
    std::unique_ptr<DesktopNotifications> m_notifications;
};

void NotificationsTest::initTestCase()
{
    QVERIFY2(m_bus.start(), qPrintable(m_bus.errorString()));
    // Must come before the first use of sessionBus(): Qt opens that connection once and keeps it,
    // so a later change of address would have no effect.
    m_bus.exportAsSessionBus();
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    m_server = std::make_unique<FakeNotificationServer>(m_bus.address());
}

void NotificationsTest::init()
{
    // A test may have stopped the fake, so it is started again. The reset clears the recorded
    // calls and the numbering, and the tests that expect id 1 rely on that.
    QVERIFY(m_server->start());
    m_server->reset();
    m_notifications = std::make_unique<DesktopNotifications>();
    QVERIFY(m_notifications->setUp());
}

void NotificationsTest::cleanup()
{
    // Gone before the next test begins, so that no old object reacts to the signals of that test.
    m_notifications.reset();
}

// Returns the id the fake gave out, or 0 if anything went wrong; the service never uses 0 as an
// id, so callers can test for it.
uint NotificationsTest::postAndWait(const QString &key, const QString &summary)
{
    const qsizetype before = m_server->notifyCalls().size();
    m_notifications->post(key, summary, body);
    // Exactly one new call must have arrived. A post held back behind an unanswered one of the
    // same key adds none and yields 0.
    if (m_server->notifyCalls().size() != before + 1 || !m_server->sync())
        return 0;
    return m_server->notifyCalls().constLast().id;
}

void NotificationsTest::anAlertCarriesItsTextsActionsAndCriticalHints()
{
    m_notifications->post(u"m-1"_s, title, body);
    QTRY_COMPARE(m_server->notifyCalls().size(), 1);
    const NotifyCall call = m_server->notifyCalls().constFirst();
    QCOMPARE(call.appName, u"Corvane"_s);
    // Zero asks for a new notification instead of replacing an earlier one.
    QCOMPARE(call.replacesId, 0u);
    QCOMPARE(call.appIcon, AppIdentity::desktopId.toString());
    QCOMPARE(call.summary, title);
    QCOMPARE(call.body, body);
    // The list alternates keys and labels. "default" stands for a click on the notification itself
    // and has an empty label.
    const QStringList actions{u"LAUNCH"_s, u"Launch drone"_s, u"IGNORE"_s,
                              u"Ignore"_s, u"default"_s,      QString()};
    QCOMPARE(call.actions, actions);
    // Zero means that the notification does not expire on its own.
    QCOMPARE(call.expireTimeout, 0);

    const QVariant urgency = call.hints.value(u"urgency"_s);
    // The type matters as well as the value: the protocol wants a byte, and an int would travel as
    // another D-Bus type. The value 2 is critical.
    QCOMPARE(urgency.metaType(), QMetaType::fromType<uchar>());
    QCOMPARE(urgency.value<uchar>(), uchar(2));
    QCOMPARE(call.hints.value(u"sound-name"_s), QVariant(u"alarm-clock-elapsed"_s));
    QCOMPARE(call.hints.value(u"desktop-entry"_s), QVariant(AppIdentity::desktopId.toString()));
    QCOMPARE(call.hints.value(u"category"_s), QVariant(u"device"_s));
}

void NotificationsTest::onlyTheBodyIsEscapedAndOnlyForServersThatReadMarkup_data()
{
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sentBody");
    // The ampersand and angle brackets are escaped for a markup server, while the apostrophe stays
    // as it is. A plain server would show the escapes literally, so it gets the text unchanged.
    const QString camera = u"Tom & Jerry's <b>shed</b>"_s;
    QTest::newRow("markup server") << QStringList{u"actions"_s, u"body"_s, u"body-markup"_s}
                                   << camera << u"Tom &amp; Jerry's &lt;b&gt;shed&lt;/b&gt;"_s;
    QTest::newRow("plain server") << QStringList{u"actions"_s, u"body"_s} << camera << camera;
}

void NotificationsTest::onlyTheBodyIsEscapedAndOnlyForServersThatReadMarkup()
{
    QFETCH(QStringList, capabilities);
    QFETCH(QString, text);
    QFETCH(QString, sentBody);
    m_server->setCapabilities(capabilities);
    // Capabilities are asked for during setup, so the object from init() would still go by the old
    // list.
    m_notifications = std::make_unique<DesktopNotifications>();
    QVERIFY(m_notifications->setUp());
    // The answer about markup has to be in before the post, because the escaping depends on it.
    QVERIFY(m_server->sync());

    // The summary holds markup characters too and must arrive untouched at both kinds of server.
    const QString summary = u"Someone you don't know is at the <i>back</i> & side"_s;
    m_notifications->post(u"m-1"_s, summary, text);
    QTRY_COMPARE(m_server->notifyCalls().size(), 1);
    QCOMPARE(m_server->notifyCalls().constFirst().summary, summary);
    QCOMPARE(m_server->notifyCalls().constFirst().body, sentBody);
}

void NotificationsTest::postsOfOneKeyReplaceEachOtherEvenBeforeTheFirstReply_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("waitForEachReply");
    // The last three columns have one entry for each call that reaches the service, which can be
    // fewer than the posts.
    QTest::addColumn<QList<uint>>("replacesIds");
    QTest::addColumn<QList<uint>>("ids");
    QTest::addColumn<QStringList>("summaries");
    QTest::newRow("after the reply") << QStringList{u"a"_s, u"a"_s} << true << QList<uint>{0, 1}
                                     << QList<uint>{1, 1} << QStringList{u"0"_s, u"1"_s};
    QTest::newRow("before the reply") << QStringList{u"a"_s, u"a"_s} << false << QList<uint>{0, 1}
                                      << QList<uint>{1, 1} << QStringList{u"0"_s, u"1"_s};
    // Post 0 is sent at once. Posts 1 and 2 wait for its reply, and 2 takes the place of 1. When
    // id 1 comes back, only 2 goes out and replaces it, so three posts make two calls.
    QTest::newRow("three at once keep the newest")
        << QStringList{u"a"_s, u"a"_s, u"a"_s} << false << QList<uint>{0, 1} << QList<uint>{1, 1}
        << QStringList{u"0"_s, u"2"_s};
    // Waiting and replacing go by key: b neither waits for a nor takes over its id.
    QTest::newRow("other keys stack") << QStringList{u"a"_s, u"b"_s} << false << QList<uint>{0, 0}
                                      << QList<uint>{1, 2} << QStringList{u"0"_s, u"1"_s};
}

void NotificationsTest::postsOfOneKeyReplaceEachOtherEvenBeforeTheFirstReply()
{
    QFETCH(QStringList, keys);
    QFETCH(bool, waitForEachReply);
    QFETCH(QList<uint>, replacesIds);
    QFETCH(QList<uint>, ids);
    QFETCH(QStringList, summaries);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // The index serves as the summary, so the recorded calls tell which posts were sent and
        // which were dropped.
        m_notifications->post(keys.at(i), QString::number(i), body);
        if (waitForEachReply)
            QVERIFY(m_server->sync());
    }
    QTRY_COMPARE(m_server->notifyCalls().size(), replacesIds.size());
    // A surplus post would be sent only after a reply was handled, so the count is checked again
    // after this.
    QVERIFY(m_server->sync());

    const QList<NotifyCall> calls = m_server->notifyCalls();
    QCOMPARE(calls.size(), replacesIds.size());
    for (qsizetype i = 0; i < calls.size(); ++i) {
        QCOMPARE(calls.at(i).replacesId, replacesIds.at(i));
        QCOMPARE(calls.at(i).id, ids.at(i));
        QCOMPARE(calls.at(i).summary, summaries.at(i));
    }
}

void NotificationsTest::aNotificationTheUserClosedIsPostedAfreshNotReplaced()
{
    const uint first = postAndWait(u"m-1"_s);
    QVERIFY(first != 0);
    // From here on the first id is dead. Replacing it, or asking to close it later, would refer to
    // a notification that is no longer shown.
    QVERIFY(m_server->dismiss(first));

    const uint second = postAndWait(u"m-1"_s);
    QCOMPARE(m_server->notifyCalls().constLast().replacesId, 0u);
    m_notifications->closeAll();
    QCOMPARE(m_server->closeRequests(), QList<uint>{second});
}

void NotificationsTest::closeAllClosesEveryNotificationStillShownAndOnlyOnce()
{
    const uint a = postAndWait(u"a"_s);
    const uint b = postAndWait(u"b"_s);
    const uint c = postAndWait(u"c"_s);
    QVERIFY(a && b && c);
    QVERIFY(m_server->dismiss(b));

    m_notifications->closeAll();
    QList<uint> closed = m_server->closeRequests();
    // The order of the close requests is not part of the contract. Ids are handed out in rising
    // order, so a comes before c.
    std::sort(closed.begin(), closed.end());
    QCOMPARE(closed, (QList<uint>{a, c}));

    QVERIFY(m_server->sync());
    m_notifications->closeAll();
    // Still the two requests from before: the second closeAll() found nothing left to close.
    QCOMPARE(m_server->closeRequests().size(), 2);

    // A click that arrives after the alert ended must not launch anything.
    QSignalSpy actions(m_notifications.get(), &DesktopNotifications::actionInvoked);
    QVERIFY(m_server->invoke(a, u"LAUNCH"_s));
    QCOMPARE(actions.count(), 0);
}

void NotificationsTest::closeAllAlsoClosesANotificationStillOnItsWay()
{
    // The first post has no id yet and the second waits behind it. closeAll() drops the waiting
    // one and closes the first as soon as its reply brings id 1, so the service sees one post and
    // one close.
    m_notifications->post(u"m-1"_s, u"0"_s, body);
    m_notifications->post(u"m-1"_s, u"1"_s, body);
    m_notifications->closeAll();
    QTRY_COMPARE(m_server->closeRequests(), QList<uint>{1});
    QVERIFY(m_server->sync());
    QCOMPARE(m_server->notifyCalls().size(), 1);

    postAndWait(u"m-1"_s);
    QCOMPARE(m_server->notifyCalls().size(), 2);
    // Zero again: the closed notification is forgotten and the key starts afresh.
    QCOMPARE(m_server->notifyCalls().constLast().replacesId, 0u);
}

void NotificationsTest::actionsOnOurNotificationReachTheAppWithTheirToken_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("token");
    QTest::newRow("launch") << u"LAUNCH"_s << u"launch-token"_s;
    QTest::newRow("ignore without a token") << u"IGNORE"_s << QString();
    QTest::newRow("click on the notification") << u"default"_s << u"click-token"_s;
}

void NotificationsTest::actionsOnOurNotificationReachTheAppWithTheirToken()
{
    QFETCH(QString, action);
    QFETCH(QString, token);
    const uint id = postAndWait(u"m-1"_s);
    QVERIFY(id != 0);
    QSignalSpy actions(m_notifications.get(), &DesktopNotifications::actionInvoked);

    QVERIFY(m_server->invoke(id, action, token));
    QCOMPARE(actions.count(), 1);
    QCOMPARE(actions.at(0).at(0).toString(), action);
    // A click without a token must give an empty array, not one left from elsewhere.
    QCOMPARE(actions.at(0).at(1).toByteArray(), token.toUtf8());
}

void NotificationsTest::otherIdsAndOtherActionsAreIgnoredAndTheirTokensNotReused()
{
    const uint id = postAndWait(u"m-1"_s);
    QVERIFY(id != 0);
    QSignalSpy actions(m_notifications.get(), &DesktopNotifications::actionInvoked);

    // One click has an id that was never given out, the other an action that was not offered. Both
    // bring a token, which must be dropped with them.
    QVERIFY(m_server->invoke(id + 100, u"LAUNCH"_s, u"someone-elses"_s));
    QVERIFY(m_server->invoke(id, u"inline-reply"_s, u"stale"_s));
    QCOMPARE(actions.count(), 0);

    QVERIFY(m_server->invoke(id, u"IGNORE"_s));
    QCOMPARE(actions.count(), 1);
    // This click came without a token, so anything here would be left over from the two ignored
    // ones.
    QCOMPARE(actions.at(0).at(1).toByteArray(), QByteArray());
}

void NotificationsTest::anActionSignalFromAnotherBusClientIsIgnored()
{
    const uint id = postAndWait(u"m-1"_s);
    QVERIFY(id != 0);
    QSignalSpy actions(m_notifications.get(), &DesktopNotifications::actionInvoked);

    const QString name = u"forger"_s;
    {
        QDBusConnection forger = QDBusConnection::connectToBus(m_bus.address(), name);
        QVERIFY(forger.isConnected());
        // The path, interface, signal name and id all match a real click. Only the sender differs,
        // so the sender has to be checked.
        QDBusMessage forged =
            QDBusMessage::createSignal(u"/org/freedesktop/Notifications"_s,
                                       u"org.freedesktop.Notifications"_s, u"ActionInvoked"_s);
        forged << id << u"LAUNCH"_s;
        QVERIFY(forger.send(forged));
        // The bus answers only after it has passed on what this connection sent before.
        QVERIFY(forger.interface()->isServiceRegistered(u"org.freedesktop.Notifications"_s));
    }
    // The block above ends first, so that no QDBusConnection object still holds the connection
    // open when its name is given up.
    QDBusConnection::disconnectFromBus(name);

    // Lets a signal that did get through be handled before the count is read.
    QVERIFY(m_server->sync());
    QCOMPARE(actions.count(), 0);
}

void NotificationsTest::afterTheServiceRestartsOldIdsAreForgotten()
{
    const uint a = postAndWait(u"a"_s);
    const uint b = postAndWait(u"b"_s);
    QVERIFY(a && b);

    m_server->stop();
    QVERIFY(m_server->start());
    // The new owner is asked what it can do: from then on its ids are the ones that count.
    QTRY_COMPARE(m_server->calls(u"GetCapabilities"_s).size(), 1);

    const uint fresh = postAndWait(u"a"_s);
    // The key had an id from the old owner, but that number means nothing to the new one, so the
    // post starts afresh.
    QCOMPARE(m_server->notifyCalls().constFirst().replacesId, 0u);
    QSignalSpy actions(m_notifications.get(), &DesktopNotifications::actionInvoked);
    // An id from before the restart: were it still known, this click would be passed on.
    QVERIFY(m_server->invoke(b, u"LAUNCH"_s));
    QCOMPARE(actions.count(), 0);
    QVERIFY(m_server->invoke(fresh, u"LAUNCH"_s));
    QCOMPARE(actions.count(), 1);

    m_notifications->closeAll();
    // Only the new id is closed; a and b went with the old owner.
    QCOMPARE(m_server->closeRequests(), QList<uint>{fresh});
}

void NotificationsTest::withoutTheServiceNothingHangsAndOneThatAppearsLaterIsUsed()
{
    m_server->stop();
    m_notifications = std::make_unique<DesktopNotifications>();
    QVERIFY(m_notifications->setUp());
    // With nobody on the bus to answer, both calls must return, and this post must not be kept for
    // a service that starts later.
    m_notifications->post(u"m-1"_s, u"0"_s, body);
    m_notifications->closeAll();

    QVERIFY(m_server->start());
    // The question shows that the new owner has been noticed, so the next post goes to it.
    QTRY_COMPARE(m_server->calls(u"GetCapabilities"_s).size(), 1);
    m_notifications->post(u"m-1"_s, u"1"_s, body);
    QTRY_COMPARE(m_server->notifyCalls().size(), 1);
    QVERIFY(m_server->sync());
    const QList<NotifyCall> calls = m_server->notifyCalls();
    QCOMPARE(calls.size(), 1);
    // Only the later post arrived; the one made without a service is lost.
    QCOMPARE(calls.constFirst().summary, u"1"_s);
    QCOMPARE(calls.constFirst().replacesId, 0u);
    // The earlier closeAll() must not carry over and close the new notification.
    QVERIFY(m_server->closeRequests().isEmpty());
}

QTEST_GUILESS_MAIN(NotificationsTest)
#include "tst_store_notifications.moc"
