/*
 * Starts a complete CorvaneApp for each case, brings it to the wanted mission, asks it to quit or
 * closes its window, and checks what the user is told. After a quit it also reads what the app
 * left behind: withdrawn notifications and the history file. The bus and the notification service
 * are set up once and shared, while the data folder is new for each case. The order matters: the
 * pairing and the settings must be stored before the app is made, and the app must be gone before
 * its traces are checked.
 */
#include "FakeNotificationServer.h"
#include "HttpClient.h"
#include "PrivateSessionBus.h"
#include "ServerProcess.h"
#include "TestPairing.h"
#include "design/components/ConfirmOverlay.h"
#include "design/components/Headline.h"
#include "design/components/SBButton.h"
#include "model/JsonCoding.h"
#include "shell/CorvaneApp.h"
#include "shell/MainWindow.h"
#include "shell/QuitGuard.h"
#include "store/AppStore.h"
#include "store/PairingKeeper.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// How far a case goes before it quits. Flying passes through the alert first, since a flight
// starts by approving one.
enum class Mission { docked, alert, flying };
enum class Answer { quit, keep };

// Runs the application's event loop, as the app does, until it quits; 1 when it did not
// within the time.
int runUntilQuit(const std::function<void()> &first)
{
    QTimer giveUp;
    giveUp.setSingleShot(true);
    // The exit code becomes the return value of exec(), so 1 stands for running out of time and 0
    // for a normal quit. The timer is local and dies with the call, so it can't cut a later run
    // short.
    QObject::connect(&giveUp, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    giveUp.start(20000);
    // Queued rather than called here, because a quit requested before exec() has started would
    // have no effect.
    QTimer::singleShot(0, qApp, first);
    return QApplication::exec();
}

} // namespace

// Test data columns travel in a QVariant, so each of these types has to be known to the meta-type
// system.
Q_DECLARE_METATYPE(Mission)
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(std::optional<Outcome>)

// Quitting the whole app as the user does, with the real CorvaneApp on a private session bus
// with a fake notification service: in demo mode and against the real corvane-server, docked,
// with an alert waiting and with the drone in the air.
class QuitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void quittingAsksWhileAMissionIsUnderWay_data();
    void quittingAsksWhileAMissionIsUnderWay();
    void closingTheWindowDuringAFlightSaysOnceThatCorvaneKeepsWatching();

private:
    QString dataFile(const QString &name) const { return m_home->path() + u"/Corvane/"_s + name; }
    void writeSettings(const Settings &settings);

    // Members are destroyed in reverse order, so the bus, declared first, outlasts the
    // notification service connected to it.
    PrivateSessionBus m_bus;
    std::unique_ptr<FakeNotificationServer> m_notifications;
    std::unique_ptr<QTemporaryDir> m_home;
};

void QuitTest::initTestCase()
{
    QVERIFY2(m_bus.start(), qPrintable(m_bus.errorString()));
    // Has to come before the first call of QDBusConnection::sessionBus(), because Qt opens that
    // connection once and keeps it for the whole process.
    m_bus.exportAsSessionBus();
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    m_notifications = std::make_unique<FakeNotificationServer>(m_bus.address());
    QVERIFY(m_notifications->start());
    CorvaneApp::prepare(*qApp);
}

void QuitTest::init()
{
    // The service is shared by all cases, and the tests count its calls, so those of the case
    // before must go.
    m_notifications->reset();
    m_home = std::make_unique<QTemporaryDir>();
    // Qt's standard data location follows this variable, so the app reads and writes under the
    // temporary folder, where dataFile() looks too. It must be set before an app is made.
    qputenv("XDG_DATA_HOME", m_home->path().toLocal8Bit());
}

void QuitTest::cleanup()
{
    // Destroying the QTemporaryDir deletes the folder with its settings and history. Qt Test calls
    // this after a failed case as well.
    m_home.reset();
}

void QuitTest::writeSettings(const Settings &settings)
{
    // The temporary folder starts out without the app's own folder, and opening a file doesn't
    // create one.
    QVERIFY(QDir().mkpath(m_home->path() + u"/Corvane"_s));
    QFile file(dataFile(u"settings.json"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Json::encode(settings));
}

// The link decides who owns the mission. In demo mode quitting ends it, so a record is expected:
// ignored for an alert, landedByYou for a flight. Linked, the server carries on and the app
// records nothing. Docked cases expect no question at all.
void QuitTest::quittingAsksWhileAMissionIsUnderWay_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<Mission>("mission");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("consequence");
    QTest::addColumn<std::optional<Outcome>>("recorded");

    const QString inTheAir = u"The drone is in the air. Quit Corvane?"_s;
    const QString waiting = u"An alert is waiting. Quit Corvane?"_s;
    QTest::newRow("demo, docked") << false << Mission::docked << Answer::quit << QString()
                                  << QString() << std::optional<Outcome>();
    QTest::newRow("demo, alert") << false << Mission::alert << Answer::quit << waiting
                                 << u"The alert ends here, as if you had ignored it."_s
                                 << std::optional(Outcome::ignored);
    QTest::newRow("demo, flying") << false << Mission::flying << Answer::quit << inTheAir
                                  << u"The flight ends here."_s
                                  << std::optional(Outcome::landedByYou);
    QTest::newRow("demo, flying, kept open")
        << false << Mission::flying << Answer::keep << inTheAir << u"The flight ends here."_s
        << std::optional<Outcome>();
    QTest::newRow("linked, docked") << true << Mission::docked << Answer::quit << QString()
                                    << QString() << std::optional<Outcome>();
    QTest::newRow("linked, alert")
        << true << Mission::alert << Answer::quit << waiting
        << u"corvane keeps the alert waiting, but no one can answer it on this computer until "
           u"you come back."_s
        << std::optional<Outcome>();
    QTest::newRow("linked, flying")
        << true << Mission::flying << Answer::quit << inTheAir
        << u"corvane keeps flying it; you can follow it again when you come back."_s
        << std::optional<Outcome>();
}

void QuitTest::quittingAsksWhileAMissionIsUnderWay()
{
    QFETCH(bool, linked);
    QFETCH(Mission, mission);
    QFETCH(Answer, answer);
    QFETCH(QString, question);
    QFETCH(QString, consequence);
    QFETCH(std::optional<Outcome>, recorded);

    // Declared outside the block that holds the app, so the server is still running while the app
    // shuts down.
    std::unique_ptr<ServerProcess> server;
    Settings settings;
    settings.onboarded = true;
    if (linked) {
        server = std::make_unique<ServerProcess>();
        QVERIFY2(server->failure().isEmpty(), qPrintable(server->failure()));
        settings.linkMode = true;
        settings.host = u"127.0.0.1"_s;
        settings.port = server->port();
        bool kept = false;
        PairingKeeper::keep(pairingWith(server->certificate(), server->token()),
                            [&kept](const std::optional<QString> &problem) {
                                // A failure here leaves only the lambda. kept then stays false,
                                // and the wait below fails the test.
                                QVERIFY2(!problem, qPrintable(problem.value_or(QString())));
                                kept = true;
                            });
        QTRY_VERIFY(kept);
    }
    writeSettings(settings);

    qsizetype historyBefore = 0;
    {
        // The block ends the app's life before the checks that follow, which look at what remains
        // after it is destroyed.
        CorvaneApp corvane;
        QVERIFY(corvane.claimDataFolder());
        corvane.start();
        AppStore &store = corvane.store();
        // Counted after the start, so whatever history the app begins with is left out of the
        // growth measured at the end.
        historyBefore = store.history().size();
        if (linked)
            QTRY_COMPARE(store.linkStatus().kind(), LinkStatus::Kind::connected);
        if (mission != Mission::docked) {
            // When linked, the alert is raised on the server and has to reach the store over the
            // link; in demo mode the store raises it itself.
            if (linked) {
                HttpClient http(*server);
                QCOMPARE(
                    http.post(server->url(u"/api/sim/v1/trigger"), R"({"scenario":"driveway"})")
                        .status,
                    200);
            } else {
                store.simulate(Scenario::driveway);
            }
            QTRY_COMPARE(store.state().phase, Phase::awaitingApproval);
            // Waits until the alert's notification is really out, otherwise there might be none to
            // withdraw when the app quits.
            QTRY_COMPARE(m_notifications->notifyCalls().size(), 1);
        }
        if (mission == Mission::flying) {
            store.send(Command::approve);
            QTRY_VERIFY(airborne(store.state().phase));
        }

        QuitGuard *guard = corvane.window().quitGuard();
        QSignalSpy quitting(guard, &QuitGuard::quitting);
        if (answer == Answer::keep) {
            corvane.window().requestQuit();
            QVERIFY(guard->question());
            // Presses Return on the button that keeps the app open. The overlay may take a moment
            // to go, so its end is waited for, while the quitting signal must not have been sent
            // at all.
            QTest::keyClick(guard->question()->cancelButton(), Qt::Key_Return);
            QCOMPARE(quitting.size(), 0);
            QTRY_VERIFY(!guard->question());
            QVERIFY(airborne(store.state().phase));
            // Nothing was quit, so the checks on exit code, notifications and history don't apply;
            // the app is simply destroyed here.
            return;
        }

        QString asked;
        QString told;
        const int status = runUntilQuit([&] {
            corvane.window().requestQuit();
            // Null when nothing is under way; asked and told then keep the values they were
            // declared with. They live outside the lambda because the overlay is gone by the time
            // they are compared.
            if (ConfirmOverlay *shown = guard->question()) {
                asked = shown->findChild<Headline *>()->accessibleName();
                told = shown->message();
                // Drawn over the window in the app's own look, the safe answer first in focus.
                QCOMPARE(shown->parentWidget(), corvane.window().centralWidget());
                QCOMPARE(shown->confirmButton()->text(), u"Quit"_s);
                QCOMPARE(shown->cancelButton()->text(), u"Keep Corvane open"_s);
                QVERIFY(shown->cancelButton()->hasFocus());
                shown->confirmButton()->click();
            }
        });
        QCOMPARE(status, 0);
        QCOMPARE(quitting.size(), 1);
        QCOMPARE(asked, question);
        QCOMPARE(told, consequence);
        // In demo mode the mission ends with the app, so the store must be docked. When linked it
        // must be as it was: for "linked, flying" the right side is false || false, so the phase
        // must not be docked.
        QCOMPARE(store.state().phase == Phase::docked, !linked || mission == Mission::docked);
    }

    // Every notification of the app went with it.
    QVERIFY(m_notifications->sync());
    for (const NotifyCall &call : m_notifications->notifyCalls())
        QVERIFY2(m_notifications->closeRequests().contains(call.id), qPrintable(call.summary));

    // Read from disk rather than from the store, which no longer exists; this also shows that the
    // last save finished before the app was gone.
    QFile file(dataFile(u"history.json"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Decoded<QList<MissionRecord>> history = Json::decodeHistory(file.readAll());
    QVERIFY(history.ok());
    // For "demo, alert" the file holds one record more than at the start, for the docked and
    // linked cases the same number.
    QCOMPARE(history.value().size(), historyBefore + (recorded ? 1 : 0));
    if (!recorded)
        return;
    const MissionRecord &kept = history.value().front();
    QCOMPARE(kept.outcome, *recorded);
    QCOMPARE(kept.notices.constLast().text, u"Corvane was quit"_s);
    QVERIFY(kept.simulated);
}

void QuitTest::closingTheWindowDuringAFlightSaysOnceThatCorvaneKeepsWatching()
{
    Settings settings;
    settings.onboarded = true;
    writeSettings(settings);
    CorvaneApp corvane;
    QVERIFY(corvane.claimDataFolder());
    corvane.start();
    AppStore &store = corvane.store();
    // Closed before there is a flight, so this one must stay silent. With the two rounds below
    // that makes three closings and a single message.
    corvane.window().close();
    store.simulate(Scenario::driveway);
    store.send(Command::approve);
    QTRY_VERIFY(airborne(store.state().phase));
    for (int round = 0; round < 2; ++round) {
        corvane.window().bringToFront();
        corvane.window().close();
    }
    QVERIFY(corvane.window().isHidden());
    // Leaves time for a surplus notification to arrive; without the wait a late second one would
    // go uncounted.
    QTest::qWait(200);
    QVERIFY(m_notifications->sync());
    QList<NotifyCall> said = m_notifications->notifyCalls();
    // The alert's own notification is the one with a LAUNCH action. It is taken out, so what
    // remains is what closing the window caused.
    said.removeIf([](const NotifyCall &call) { return call.actions.contains(u"LAUNCH"_s); });
    QCOMPARE(said.size(), 1);
    // Offscreen there is no tray to name.
    QCOMPARE(said.front().summary, u"Corvane keeps watching"_s);
    QCOMPARE(said.front().body,
             u"The drone is still in the air. Open Corvane again to follow the flight."_s);
}

QTEST_MAIN(QuitTest)
#include "tst_quit.moc"
