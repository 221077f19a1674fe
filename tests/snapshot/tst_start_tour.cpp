#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every entry under `root`, its folders too, with its bytes' hash and its modification time.
QStringList snapshotOf(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString hash;
        if (info.isFile()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                hash = QString::fromLatin1(
                    QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
        }
        entries << u"%1 %2 %3"_s.arg(QDir(root).relativeFilePath(path), hash,
                                     QString::number(info.lastModified().toMSecsSinceEpoch()));
    }
    entries.sort();
    return entries;
}

bool writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return true;
}

bool copyScript(const QString &name, const QString &toRepo)
{
    const QString from = qEnvironmentVariable("CORVANE_SOURCE_DIR") + u"/scripts/"_s + name;
    QFile source(from);
    return source.open(QIODevice::ReadOnly)
           && writeFile(toRepo + u"/scripts/"_s + name, source.readAll(), true);
}

} // namespace

// scripts/start on a machine without a display runs the screenshot tour instead of the app,
// and the tour must leave the user's own data folder exactly as it was. Run as a user would,
// on a copy of the repository's start and tour scripts whose setup and build steps are passed
// over (the app is built already: rebuilding it here would only repeat the build) and whose
// build/src/shell/corvane is this build's app.
class StartTourTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void theTourRunsInAFolderOfItsOwnAndTheUsersIsLeftAlone_data();
    void theTourRunsInAFolderOfItsOwnAndTheUsersIsLeftAlone();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_repo;
    QString m_user;
    QString m_temp;
};

void StartTourTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    m_repo = m_root->filePath(u"repo"_s);
    m_user = m_root->filePath(u"home/.local/share"_s);
    m_temp = m_root->filePath(u"tmp"_s);
    QVERIFY(QDir().mkpath(m_temp));
    QVERIFY(copyScript(u"start"_s, m_repo));
    QVERIFY(copyScript(u"tour"_s, m_repo));
    QVERIFY(writeFile(m_repo + u"/scripts/setup"_s, "#!/bin/sh\nexit 0\n", true));
    QVERIFY(writeFile(m_root->filePath(u"bin/cmake"_s), "#!/bin/sh\nexit 0\n", true));

    // The user's own Corvane, with a welcome still to finish and one mission, from long ago.
    QVERIFY(writeFile(m_user + u"/Corvane/settings.json"_s, R"({"onboarded":false})"));
    QVERIFY(writeFile(m_user + u"/Corvane/history.json"_s, R"([{"id":"M-1"}])"));
    const QDateTime longAgo(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
    for (const QString &name : {u"Corvane/settings.json"_s, u"Corvane/history.json"_s}) {
        QFile file(m_user + u'/' + name);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
}

void StartTourTest::theTourRunsInAFolderOfItsOwnAndTheUsersIsLeftAlone_data()
{
    QTest::addColumn<bool>("realApp");
    // The real tour, stopped once it has written what it writes first: the settings that
    // finish its welcome and its first picture.
    QTest::newRow("the tour, interrupted") << true;
    // A stand-in that writes into its data folder and ends by itself, as the tour does after a
    // minute.
    QTest::newRow("a tour that ends by itself") << false;
}

void StartTourTest::theTourRunsInAFolderOfItsOwnAndTheUsersIsLeftAlone()
{
    QFETCH(bool, realApp);
    const QString app = m_repo + u"/build/src/shell/corvane"_s;
    const QString seenFolder = m_root->filePath(u"seen"_s);
    if (realApp) {
        QVERIFY(QDir().mkpath(QFileInfo(app).path()));
        QVERIFY(QFile::link(QStringLiteral(CORVANE_PROGRAM), app));
    } else {
        QVERIFY(writeFile(app,
                          "#!/bin/sh\nmkdir -p \"$XDG_DATA_HOME/Corvane\"\n"
                          "echo '{\"onboarded\":true}' > \"$XDG_DATA_HOME/Corvane/settings.json\"\n"
                          "echo \"$XDG_DATA_HOME\" > \""
                              + seenFolder.toLocal8Bit() + "\"\n",
                          true));
    }
    const QStringList before = snapshotOf(m_root->filePath(u"home"_s));
    QVERIFY(before.size() >= 3);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME"})
        env.remove(QString::fromLatin1(name));
    env.insert(u"HOME"_s, m_root->filePath(u"home"_s));
    env.insert(u"TMPDIR"_s, m_temp);
    // As a session has one; without it Qt would make one under TMPDIR.
    const QString runtime = m_root->filePath(u"run"_s);
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    env.insert(u"PATH"_s, m_root->filePath(u"bin"_s) + u':' + env.value(u"PATH"_s));
    QProcess start;
    start.setProcessEnvironment(env);
    start.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A group of its own, so an interrupt reaches the scripts and the app as Ctrl+C would.
    start.setChildProcessModifier([] { setpgid(0, 0); });
    start.start(u"/bin/bash"_s, {m_repo + u"/scripts/start"_s});
    QVERIFY(start.waitForStarted());
    // Whatever of the group a failed check leaves running goes with the test.
    const pid_t group = pid_t(start.processId());
    const auto stopGroup = qScopeGuard([group] { ::kill(-group, SIGKILL); });

    const QString firstPicture = m_repo + u"/out/snapshots/00-welcome.png"_s;
    if (realApp) {
        const auto tourFolder = [this] {
            const QStringList made = QDir(m_temp).entryList({u"corvane-tour.*"_s}, QDir::Dirs);
            return made.size() == 1 ? m_temp + u'/' + made.front() : QString();
        };
        const auto finishedItsWelcome = [&] {
            QFile settings(tourFolder() + u"/Corvane/settings.json"_s);
            return settings.open(QIODevice::ReadOnly)
                   && settings.readAll().contains("\"onboarded\":true");
        };
        QTRY_VERIFY_WITH_TIMEOUT(finishedItsWelcome() && QFile::exists(firstPicture), 30000);
        QCOMPARE(::kill(-group, SIGTERM), 0);
    }
    QVERIFY(start.waitForFinished(30000));
    if (!realApp) {
        QCOMPARE(start.exitCode(), 0);
        QFile seen(seenFolder);
        QVERIFY(seen.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromLocal8Bit(seen.readAll()).startsWith(m_temp + u"/corvane-tour."_s));
    }

    // The tour's folder is gone, and the user's is as it was, to the modification times.
    QCOMPARE(QDir(m_temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(snapshotOf(m_root->filePath(u"home"_s)), before);
}

QTEST_GUILESS_MAIN(StartTourTest)
#include "tst_start_tour.moc"
