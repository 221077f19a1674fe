// Handing a saved file to the desktop: opening it, and showing it in the file manager over a
// private session bus, with a file manager there and without one.

#include "ChildProcess.h"
#include "PrivateSessionBus.h"
#include "shell/DesktopFiles.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <optional>

using namespace Qt::Literals::StringLiterals;

// What the desktop was asked to open, in place of the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // Kept in the order of arrival and emptied by init(), so a test sees only what it caused
    // itself.
    QList<QUrl> opened;

public Q_SLOTS:
    // Has to remain a slot with this name: setUrlHandler in initTestCase refers to it by the
    // string "open".
    void open(const QUrl &url) { opened.append(url); }
};

class DesktopFilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void openingAFileHandsItsUrlToTheDesktop();
    void withoutAFileManagerTheFolderIsOpened();
    void theFileManagerIsAskedToShowTheFile();

private:
    std::optional<DesktopFiles::Shown> show(const QString &path);

    PrivateSessionBus m_bus;
    UrlCatcher m_catcher;
    QTemporaryDir m_folder;
};

void DesktopFilesTest::initTestCase()
{
    QVERIFY2(m_bus.start(), qPrintable(m_bus.errorString()));
    // Done before any test asks for a file manager, so the request goes to the private bus and not
    // to the desktop the test runs on.
    m_bus.exportAsSessionBus();
    QDesktopServices::setUrlHandler(u"file"_s, &m_catcher, "open");
}

void DesktopFilesTest::cleanupTestCase()
{
    // Qt holds only a pointer to m_catcher, so the handler is withdrawn while the object still
    // exists.
    QDesktopServices::unsetUrlHandler(u"file"_s);
}

void DesktopFilesTest::init()
{
    m_catcher.opened.clear();
}

// Turns the callback of showInFolder into a return value by running the event loop until it fires.
// Without an answer in 10 seconds it gives nullopt, which fails the caller's comparison.
std::optional<DesktopFiles::Shown> DesktopFilesTest::show(const QString &path)
{
    std::optional<DesktopFiles::Shown> result;
    DesktopFiles::showInFolder(path, this, [&result](DesktopFiles::Shown shown) { result = shown; });
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, 10000))
        return std::nullopt;
    return result;
}

void DesktopFilesTest::openingAFileHandsItsUrlToTheDesktop()
{
    const QString path = m_folder.filePath(u"Corvane incident.pdf"_s);
    DesktopFiles::open(path);
    QCOMPARE(m_catcher.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
}

// This test starts no file manager, so the folder is handed to the desktop in place of the file.
// The file itself is not created.
void DesktopFilesTest::withoutAFileManagerTheFolderIsOpened()
{
    const QString path = m_folder.filePath(u"report.pdf"_s);
    QCOMPARE(show(path), std::optional(DesktopFiles::Shown::folderOpened));
    QCOMPARE(m_catcher.opened, QList<QUrl>{QUrl::fromLocalFile(m_folder.path())});
}

void DesktopFilesTest::theFileManagerIsAskedToShowTheFile()
{
    QProcess manager;
    ChildProcess::prepare(manager);
    manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    manager.start(QStringLiteral(CORVANE_FAKE_FILEMANAGER), {});
    QVERIFY(manager.waitForStarted());
    // Waiting for "ready" keeps the request from racing the helper's start.
    QVERIFY(QTest::qWaitFor([&manager] { return manager.canReadLine(); }, 10000));
    QCOMPARE(manager.readLine().trimmed(), "ready");

    qputenv("XDG_ACTIVATION_TOKEN", "token-1");
    const QString path = m_folder.filePath(u"with space.csv"_s);
    QCOMPARE(show(path), std::optional(DesktopFiles::Shown::inFileManager));
    qunsetenv("XDG_ACTIVATION_TOKEN");
    QVERIFY(QTest::qWaitFor([&manager] { return manager.canReadLine(); }, 10000));
    // The fields are separated by tabs, so the space in "with space.csv" does not split the URL.
    const QStringList call = QString::fromUtf8(manager.readLine().trimmed()).split(u'\t');
    QCOMPARE(call, (QStringList{u"ShowItems"_s, u"token-1"_s,
                                QUrl::fromLocalFile(path).toString()}));
    // Once the file manager has answered, the folder must not be opened as well.
    QVERIFY(m_catcher.opened.isEmpty());
    ChildProcess::stop(manager);
}

QTEST_MAIN(DesktopFilesTest)
#include "tst_desktopfiles.moc"
