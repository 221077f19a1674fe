// The app's side: pairing through the store and what a revoked or forgotten pairing shows, an
// impostor at corvane's address, redirects, where the token and the files live, and two paired
// computers each named for their commands, in the log and in the report.

#include "HttpClient.h"
#include "ScriptedHttpServer.h"
#include "SecurityRig.h"
#include "ServerProcess.h"
#include "StoreFixture.h"
#include "TestPairing.h"
#include "model/JsonCoding.h"
#include "pairing/Fingerprint.h"
#include "pairing/PairingProtocol.h"
#include "store/DataFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace SecurityRig;
using Answer = ScriptedHttpServer::Answer;

namespace {

// Stores the address before link mode is turned on, so the link starts with the host and port
// given here rather than the earlier ones.
void linkTo(AppStore &store, const QString &host, quint16 port)
{
    Settings linked = store.settings();
    linked.host = host;
    linked.port = port;
    store.setSettings(linked);
    store.applyLinkMode(true);
}

// Waits for the store's pairing to end. The outer optional is empty until the callback has run;
// the inner one holds the problem, or nothing when pairing succeeded. A timeout comes back as a
// problem text, so a comparison with std::nullopt fails instead of the test hanging.
std::optional<QString> pairStore(AppStore &store, const QString &code, const QString &name)
{
    std::optional<std::optional<QString>> outcome;
    store.pair(code, name, [&outcome](const std::optional<QString> &problem) { outcome = problem; });
    if (!QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 30000))
        return u"pairing never ended"_s;
    return *outcome;
}

// Every file under the folder whose bytes hold the token, raw or as it is sent.
QStringList filesHolding(const QString &folder, const QByteArray &token)
{
    QStringList holding;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (bytes.contains(token) || bytes.contains(PairingProtocol::toText(token)))
            holding.append(QDir(folder).relativeFilePath(file.fileName()));
    }
    return holding;
}

QString dataHome()
{
    return qEnvironmentVariable("XDG_DATA_HOME");
}

// Runs pdftotext, with "-" sending the text to standard output. simplified() turns line breaks and
// runs of spaces into single spaces, so a sentence wrapped in the PDF still matches a search. If
// the tool can't run, the text is empty and the caller's check fails.
QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(u"pdftotext"_s, {u"-raw"_s, pdf, u"-"_s});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

} // namespace

// Qt Test runs these slots in the order declared, with the _data slot supplying rows to the test
// of the same name. The tests share no members: each builds its own servers and stores.
class SecurityAppTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anUnpairedComputerAsksForNothingUntilItPairs();
    void aRevokedComputerIsAskedToPairAgainAndForgettingRemovesThePairing();
    void anImpostorWithAnotherKeyIsToldApartAndGetsNothing();
    void aRedirectIsNotFollowed_data();
    void aRedirectIsNotFollowed();
    void theDataFolderAndEveryFileInItAreTheUsersAlone();
    void twoPairedComputersAreEachNamedForTheirCommands();
};

void SecurityAppTest::anUnpairedComputerAsksForNothingUntilItPairs()
{
    ScriptedHttpServer server;
    // The answer is a valid state, so a store that did connect would meet no error here. The count
    // of connections is what shows that it held back.
    server.setAnswer({.status = 200, .headers = {}, .body = Json::encode(LiveState::initial(), JsonForm::wire)});
    StoreFixture f;
    AppStore &store = f.makeStore();
    QVERIFY(!store.isPaired());
    linkTo(store, server.host(), server.port());
    QCOMPARE(store.linkStatus().text(), u"Pair this computer with corvane to link it."_s);
    f.run(2);
    store.send(Command::hold);
    // A connection that must not happen can't be waited for, so the event loop gets 200 ms in
    // which one could still turn up.
    QTest::qWait(200);
    QCOMPARE(server.connectionsBegun(), 0);
    QCOMPARE(store.linkStatus(), LinkStatus::unpaired());
}

// Follows one store through a refused code, a good code, revocation on the server and forgetting
// on this side. The steps build on each other and can't be reordered.
void SecurityAppTest::aRevokedComputerIsAskedToPairAgainAndForgettingRemovesThePairing()
{
    // Starts without a pairing, so that the one tested comes from the exchange itself.
    ServerProcess server({}, 0, ServerProcess::Paired::no);
    QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
    StoreFixture f;
    AppStore &store = f.makeStore();
    linkTo(store, u"127.0.0.1"_s, server.port());

    QCOMPARE(pairStore(store, u"0000-0000"_s, u"Study PC"_s),
             std::optional(u"That is not the pairing code corvane printed."_s));
    QVERIFY(!store.isPaired());
    // The same server must still take the right code after a wrong one.
    QCOMPARE(pairStore(store, server.pairingCode(), u"Study PC"_s), std::nullopt);
    QVERIFY(store.isPaired());
    f.tickAfter(0.5);
    QTRY_COMPARE(store.linkStatus().kind(), LinkStatus::Kind::connected);

    // Revokes with a second run of the program on the same data folder while the first keeps
    // running, so the running server has to notice the change without a restart.
    const ServerProcess::Finished revoked =
        ServerProcess::run({u"--data"_s, server.dataFolder(), u"--revoke"_s, u"all"_s});
    QCOMPARE(revoked.exitCode, 0);
    f.tickAfter(0.5);
    QTRY_COMPARE(store.linkStatus(), LinkStatus::unknownToServer());
    QCOMPARE(store.linkStatus().text(),
             u"corvane no longer knows this computer \u2014 pair it again."_s);

    store.forgetServer();
    QVERIFY(!store.isPaired());
    QCOMPARE(store.linkStatus(), LinkStatus::unpaired());
    // The token's file may go a little after forgetServer() returns, hence the wait. Once it is
    // gone, pairing.json must be gone as well.
    QTRY_VERIFY(!QFile::exists(f.filePath(u"pairing-token"_s)));
    QVERIFY(!QFile::exists(f.filePath(u"pairing.json"_s)));
    // Forgetting drops the pairing but leaves the user's choice of link mode as it was.
    QVERIFY(store.settings().linkMode);
    // A later start knows of no pairing either.
    QVERIFY(!f.makeStore().isPaired());
}

void SecurityAppTest::anImpostorWithAnotherKeyIsToldApartAndGetsNothing()
{
    ServerProcess real;
    QVERIFY2(real.failure().isEmpty(), qPrintable(real.failure()));
    ScriptedHttpServer impostor;
    impostor.setAnswer({.status = 200, .headers = {}, .body = Json::encode(LiveState::initial(), JsonForm::wire)});
    StoreFixture f;
    // Puts the pairing in place before the store is made, so the store starts out paired with the
    // real server's certificate and no exchange is run.
    f.pairWith(pairingWith(real.certificate(), real.token()));
    AppStore &store = f.makeStore();
    // corvane's address now answered by another machine with a key of its own.
    linkTo(store, impostor.host(), impostor.port());
    f.tickAfter(0.5);
    QTRY_COMPARE(store.linkStatus().kind(), LinkStatus::Kind::identityChanged);
    // Both fingerprints are worked out from the certificates' DER bytes, because the message must
    // show the paired identity first and the one met second.
    const QString expected = Fingerprint::shortText(Fingerprint::of(real.certificate().toDer()));
    const QString got = Fingerprint::shortText(Fingerprint::of(impostor.certificate().toDer()));
    QCOMPARE(store.linkStatus().text(),
             u"corvane's identity has changed since this computer was paired (expected %1, got "
             "%2). If you reset or replaced it, pair again."_s.arg(expected, got));
    // Tries a command as well as the state request, since neither may reach a server with the
    // wrong key.
    store.send(Command::approve);
    f.run(1);
    // The three checks belong together: a connection was begun, so the other machine was really
    // reached, yet no request and no bytes arrived there.
    QVERIFY(impostor.connectionsBegun() > 0);
    QVERIFY(impostor.requests().isEmpty());
    QVERIFY(impostor.received().isEmpty());
    QCOMPARE(store.linkStatus().kind(), LinkStatus::Kind::identityChanged);
}

// Crosses two statuses with two kinds of request, giving four rows. A client following a 302 may
// turn a POST into a GET, while a 307 keeps the method, so the two could take different paths.
void SecurityAppTest::aRedirectIsNotFollowed_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("command");
    QTest::newRow("302, state") << 302 << false;
    QTest::newRow("307, state") << 307 << false;
    QTest::newRow("302, command") << 302 << true;
    QTest::newRow("307, command") << 307 << true;
}

void SecurityAppTest::aRedirectIsNotFollowed()
{
    QFETCH(int, status);
    QFETCH(bool, command);
    ScriptedHttpServer elsewhere(nullptr, QHostAddress(u"127.0.0.3"_s));
    // Without a listener there, the count of zero connections at the end would prove nothing.
    QVERIFY(elsewhere.isListening());
    ScriptedHttpServer server;
    // The target path matches the request being made: the row "307, command" points to the command
    // path, the row "302, state" to the state path.
    const QByteArray location = "https://127.0.0.3:" + QByteArray::number(elsewhere.port())
                                + "/api/app/v1/" + (command ? "command" : "state");
    server.setAnswer({.status = status, .headers = {{"Location", location}}, .body = {}});
    StoreFixture f;
    // The address elsewhere pins the same certificate, so only the redirect could send there.
    f.pairWith(pairingWith(server.certificate()));
    AppStore &store = f.makeStore();
    linkTo(store, server.host(), server.port());
    if (command)
        store.send(Command::approve);
    else
        f.tickAfter(0.5);
    QTRY_COMPARE(store.linkStatus().kind(), LinkStatus::Kind::failed);
    QCOMPARE(store.linkStatus().text(),
             u"Can't reach corvane \u2014 The server answered with status %1."_s.arg(status));
    // Leaves time for a late attempt to follow the redirect before the connections are counted.
    QTest::qWait(300);
    QCOMPARE(elsewhere.connectionsBegun(), 0);
    QVERIFY(!server.requests().isEmpty());
}

void SecurityAppTest::theDataFolderAndEveryFileInItAreTheUsersAlone()
{
    StoreFixture f;
    // What an earlier version left: a folder and files anyone could read.
    const QString folder = dataHome() + u"/Corvane"_s;
    QVERIFY(QDir().mkpath(folder));
    // Owner has full access and others may read and enter, which is mode 0705.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                      | QFileDevice::ExeOther);
    f.writeFile(u"settings.json"_s, Json::encode(Settings()));
    // Makes sure the starting point is loose enough to test: 0644 & 0044 is 0044, but 0600 & 0044
    // is 0. A strict umask would therefore stop the test here. This has to come before
    // makeStore(), which is to meet the old permissions.
    QCOMPARE(modeOf(f.filePath(u"settings.json"_s)) & 0044, 0044);

    ScriptedHttpServer server;
    f.pairWith(pairingWith(server.certificate()));
    AppStore &store = f.makeStore();
    Settings changed = store.settings();
    changed.flightHeight = 20;
    store.setSettings(changed);
    store.simulate(Scenario::driveway);
    // Saves may still be under way after the setting and the scenario change, so the files are
    // looked at only after this.
    store.waitForSaves();

    QCOMPARE(modeOf(folder), 0700);
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // Checked by name first, because the loop below would pass over a missing file without
    // complaint.
    for (const QString &name : {u"settings.json"_s, u"history.json"_s, u"pairing.json"_s,
                                u"pairing-token"_s})
        QVERIFY2(files.contains(name), qPrintable(name));
    for (const QString &name : files)
        QVERIFY2(modeOf(folder + u'/' + name) == 0600, qPrintable(name));
    // With no Secret Service to answer, the token is in its own file and nowhere else.
    QCOMPARE(filesHolding(dataHome(), QByteArray(32, 'k')), QStringList{u"Corvane/pairing-token"_s});
}

// Two stores share one server, each with its own token. One approves the launch and the other
// orders the landing, and the names are then looked for in the notices, the server's log and the
// PDF report.
void SecurityAppTest::twoPairedComputersAreEachNamedForTheirCommands()
{
    ServerProcess server({u"--speed"_s, u"20"_s});
    QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
    // A second pairing on the same server; server.token() remains that of the first.
    const QByteArray studyToken = server.addPairing(u"Study PC"_s);
    QVERIFY(!studyToken.isEmpty());
    HttpClient control(server);
    QCOMPARE(control.post(server.url(u"/api/sim/v1/trigger"), R"({"scenario":"driveway"})").status,
             200);

    StoreFixture first;
    first.pairWith(pairingWith(server.certificate(), server.token()));
    AppStore &kitchen = first.makeStore();
    linkTo(kitchen, u"127.0.0.1"_s, server.port());
    StoreFixture second;
    Pairing study = pairingWith(server.certificate(), studyToken);
    study.name = u"Study PC"_s;
    second.pairWith(study);
    AppStore &office = second.makeStore();
    linkTo(office, u"127.0.0.1"_s, server.port());

    first.tickAfter(0.5);
    // Each command waits for the phase it needs: approval is sent once the mission awaits it, and
    // landing is sent after the launch has been seen.
    QTRY_COMPARE(kitchen.state().phase, Phase::awaitingApproval);
    kitchen.send(Command::approve);
    QTRY_COMPARE(kitchen.state().phase, Phase::launching);
    second.tickAfter(0.5);
    QTRY_VERIFY(office.state().phase != Phase::awaitingApproval);
    office.send(Command::land);
    QTRY_COMPARE(office.state().phase, Phase::landing);

    // Tells three cases apart: no such notice gives std::nullopt, a notice without a name gives an
    // empty string, and otherwise the name is returned.
    const auto noticeBy = [&office](const QString &text) -> std::optional<QString> {
        for (const Notice &notice : office.state().notices) {
            if (notice.text == text)
                return notice.by.value_or(QString());
        }
        return std::nullopt;
    };
    // Read from the office store although the kitchen store approved, so the name must have come
    // by way of the server.
    QCOMPARE(noticeBy(u"You approved the launch"_s), std::optional(QString::fromUtf16(ServerProcess::computerName)));
    QCOMPARE(noticeBy(u"Landing now where it is \u2014 you asked"_s), std::optional(u"Study PC"_s));
    // The log comes from another process and may lag, so the landing is waited for. The approval
    // was carried out earlier and needs no wait of its own.
    QTRY_VERIFY(server.errorOutput().contains("land from Study PC at 127.0.0.1"));
    QVERIFY(server.errorOutput().contains("approve"));

    // The mission's record, as the history keeps it, and its report.
    QList<MissionRecord> history;
    // Fetches the history again on each try and keeps the last result for the report. It stays
    // empty until a mission has been recorded, hence the long limit.
    QTRY_VERIFY_WITH_TIMEOUT(
        !(history = Json::decodeHistory(control.get(server.url(u"/api/sim/v1/history")).body)
                        .value())
             .isEmpty(),
        60000);
    // The report run gets a data home of its own holding just the fetched history, so "latest"
    // picks from those records and not from what the stores saved.
    QTemporaryDir reportHome;
    QVERIFY(QDir().mkpath(reportHome.filePath(u"Corvane"_s)));
    QFile file(reportHome.filePath(u"Corvane/history.json"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Json::encode(history));
    // Closing flushes the file before the other process reads it.
    file.close();
    QProcess report;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_DATA_HOME"_s, reportHome.path());
    report.setProcessEnvironment(environment);
    const QString pdf = reportHome.filePath(u"report.pdf"_s);
    report.start(QString::fromUtf8(CORVANE_PROGRAM),
                 {u"--report"_s, u"latest"_s, u"--output"_s, pdf});
    QVERIFY(report.waitForFinished(60000));
    QCOMPARE(report.exitCode(), 0);
    const QString text = pdfText(pdf);
    // The report puts the name after the notice's text, parted by a middle dot.
    QVERIFY2(text.contains(u"You approved the launch \u00b7 Test computer"_s), qPrintable(text));
    QVERIFY2(text.contains(u"Landing now where it is \u2014 you asked \u00b7 Study PC"_s),
             qPrintable(text));
}

QTEST_MAIN(SecurityAppTest)
#include "tst_security_app.moc"
