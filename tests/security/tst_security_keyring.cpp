// Where the token goes when the desktop's Secret Service answers: gnome-keyring on the test's
// private session bus, with its keyring in the test's own data folder. The token is then in no
// file of the data folder, nor anywhere in the clear, and a later start finds it again.

#include "ChildProcess.h"
#include "PrivateSessionBus.h"
#include "ScriptedHttpServer.h"
#include "StoreFixture.h"
#include "TestPairing.h"
#include "model/JsonCoding.h"
#include "pairing/PairingProtocol.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDirIterator>
#include <QProcess>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList filesHolding(const QString &folder, const QByteArray &token)
{
    QStringList holding;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (bytes.contains(token) || bytes.contains(PairingProtocol::toText(token)))
                holding.append(file.fileName());
        }
    }
    return holding;
}

} // namespace

class SecurityKeyringTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void theTokenGoesToTheSecretServiceAndIsFoundAgain();

private:
    PrivateSessionBus m_bus;
    QProcess m_keyring;
    QTemporaryDir m_keyringHome;
};

void SecurityKeyringTest::initTestCase()
{
    QVERIFY2(m_bus.start(), qPrintable(m_bus.errorString()));
    m_bus.exportAsSessionBus();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_DATA_HOME"_s, m_keyringHome.path());
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_keyringHome.path());
    m_keyring.setProcessEnvironment(environment);
    ChildProcess::prepare(m_keyring);
    // --unlock reads the login keyring's password from stdin, and makes the keyring if needed.
    m_keyring.start(u"gnome-keyring-daemon"_s,
                    {u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s});
    QVERIFY(m_keyring.waitForStarted(10000));
    m_keyring.write("test password");
    m_keyring.closeWriteChannel();
    QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                 u"org.freedesktop.secrets"_s),
                             10000);
}

void SecurityKeyringTest::cleanupTestCase()
{
    ChildProcess::stop(m_keyring);
}

void SecurityKeyringTest::theTokenGoesToTheSecretServiceAndIsFoundAgain()
{
    ScriptedHttpServer server;
    server.setAnswer({.status = 200, .headers = {}, .body = Json::encode(LiveState::initial(), JsonForm::wire)});
    const QByteArray token(32, 's');
    StoreFixture f;
    f.pairWith(pairingWith(server.certificate(), token));
    QVERIFY(!QFile::exists(f.filePath(u"pairing-token"_s)));
    QVERIFY(QFile::exists(f.filePath(u"pairing.json"_s)));
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    QCOMPARE(filesHolding(home, token), QStringList());
    QCOMPARE(filesHolding(m_keyringHome.path(), token), QStringList());

    // A later start reads it back from the Secret Service and sends it.
    AppStore &store = f.makeStore();
    QVERIFY(store.isPaired());
    Settings linked = store.settings();
    linked.host = server.host();
    linked.port = server.port();
    store.setSettings(linked);
    store.applyLinkMode(true);
    f.tickAfter(0.5);
    QTRY_COMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().front().header("Authorization"), PairingProtocol::bearer(token));

    store.forgetServer();
    QVERIFY(!f.makeStore().isPaired());
}

QTEST_GUILESS_MAIN(SecurityKeyringTest)
#include "tst_security_keyring.moc"
