// The window's size, place and state survive a restart, and it opens where a screen can show
// it. Each start is a run of this program of its own on the offscreen platform, with the
// screens a test gives it and the data folder the test keeps between the runs: one run places
// the window and closes it, the next reports where it opened.

#include "design/SBFont.h"
#include "shell/MainWindow.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const char *const runOption = "--window";
const QString reportLine = u"WINDOW "_s;

QJsonObject rectJson(const QRect &r)
{
    return {{u"x"_s, r.x()}, {u"y"_s, r.y()}, {u"width"_s, r.width()}, {u"height"_s, r.height()}};
}

QRect rectOf(const QJsonValue &v)
{
    return {v[u"x"_s].toInt(), v[u"y"_s].toInt(), v[u"width"_s].toInt(), v[u"height"_s].toInt()};
}

// Opens the window as the app does, on the data folder given, and does `action` with it:
// "report" writes where it is, "maximise" maximises it, "x,y,w,h" moves and sizes its frame.
// Closing it at the end is what the user's quitting does.
int runWindow(const QString &action)
{
    SBFont::registerBundled();
    AppStore store;
    {
        MainWindow window(store);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 2;
        if (action == u"maximise") {
            window.showMaximized();
        } else if (action != u"report") {
            const QStringList r = action.split(u',');
            window.move(r.value(0).toInt(), r.value(1).toInt());
            window.resize(r.value(2).toInt(), r.value(3).toInt());
        }
        QTest::qWait(100);
        const QJsonObject report{
            {u"normal"_s, rectJson(window.normalGeometry())},
            {u"geometry"_s, rectJson(window.geometry())},
            {u"frame"_s, rectJson(window.frameGeometry())},
            {u"content"_s, rectJson(window.centralWidget()->geometry())},
            {u"maximised"_s, window.isMaximized()},
            {u"titleBar"_s, window.style()->pixelMetric(QStyle::PM_TitleBarHeight)},
            {u"screen"_s, window.screen()->name()},
        };
        std::fputs(qPrintable(reportLine + QString::fromUtf8(QJsonDocument(report).toJson(
                                                 QJsonDocument::Compact))
                              + u'\n'),
                   stdout);
        std::fflush(stdout);
        window.close();
    }
    store.waitForSaves();
    return 0;
}

struct Screen {
    QString name;
    QRect area;
};

} // namespace

class GeometryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void aFirstStartOpensAtTheDesignsSizeWhereThereIsRoom();
    void aFirstStartOnALaptopFitsItsScreen();
    void sizeAndPlaceSurviveARestart();
    void aMaximisedWindowOpensMaximised();
    void aWindowLeftOnAScreenThatWentAwayComesBackOntoOne();
    void aPlaceOffEveryScreenIsMovedOntoOne();

private:
    // Runs the window on `screens` and returns its report.
    QJsonObject run(const QList<Screen> &screens, const QString &action);

    std::unique_ptr<QTemporaryDir> m_data;
};

void GeometryTest::init()
{
    m_data = std::make_unique<QTemporaryDir>();
}

void GeometryTest::cleanup()
{
    m_data.reset();
}

QJsonObject GeometryTest::run(const QList<Screen> &screens, const QString &action)
{
    QJsonArray list;
    for (const Screen &screen : screens)
        list.append(QJsonObject{{u"name"_s, screen.name},
                                {u"x"_s, screen.area.x()},
                                {u"y"_s, screen.area.y()},
                                {u"width"_s, screen.area.width()},
                                {u"height"_s, screen.area.height()}});
    QTemporaryDir config;
    const QString configFile = config.filePath(u"screens.json"_s);
    QFile file(configFile);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QJsonDocument(QJsonObject{{u"screens"_s, list}}).toJson());
    file.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen:configfile="_s + configFile);
    env.insert(u"XDG_DATA_HOME"_s, m_data->path());
    QProcess window;
    window.setProcessEnvironment(env);
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.start(QCoreApplication::applicationFilePath(),
                 {QString::fromLatin1(runOption), action});
    if (!window.waitForFinished(60000) || window.exitCode() != 0)
        return {};
    const QStringList lines = QString::fromUtf8(window.readAllStandardOutput()).split(u'\n');
    for (const QString &line : lines) {
        if (line.startsWith(reportLine))
            return QJsonDocument::fromJson(line.mid(reportLine.size()).toUtf8()).object();
    }
    return {};
}

void GeometryTest::aFirstStartOpensAtTheDesignsSizeWhereThereIsRoom()
{
    const QJsonObject opened = run({{u"desk"_s, {0, 0, 1920, 1200}}}, u"report"_s);
    QVERIFY(!opened.isEmpty());
    QCOMPARE(rectOf(opened[u"content"_s]).size(), MainWindow::defaultSize);
    QVERIFY(!opened[u"maximised"_s].toBool());
}

void GeometryTest::aFirstStartOnALaptopFitsItsScreen()
{
    const QJsonObject opened = run({{u"laptop"_s, {0, 0, 1366, 768}}}, u"report"_s);
    QVERIFY(!opened.isEmpty());
    const QRect window = rectOf(opened[u"geometry"_s]);
    QCOMPARE(window.width(), MainWindow::defaultSize.width());
    // With the desktop's title bar above it, the window is no taller than the screen.
    QCOMPARE(window.height() + opened[u"titleBar"_s].toInt(), 768);

    // The smallest window still fits where the screen is no larger.
    const QJsonObject small = run({{u"small"_s, {0, 0, 1024, 640}}}, u"report"_s);
    QCOMPARE(rectOf(small[u"geometry"_s]).size(), MainWindow::smallestSize);
}

void GeometryTest::sizeAndPlaceSurviveARestart()
{
    const QList<Screen> desk{{u"desk"_s, {0, 0, 1920, 1200}}};
    const QJsonObject placed = run(desk, u"150,80,1100,700"_s);
    QVERIFY(!placed.isEmpty());
    const QRect before = rectOf(placed[u"geometry"_s]);
    QCOMPARE(before.size(), QSize(1100, 700));

    const QJsonObject reopened = run(desk, u"report"_s);
    QCOMPARE(rectOf(reopened[u"geometry"_s]), before);
    QVERIFY(!reopened[u"maximised"_s].toBool());
}

void GeometryTest::aMaximisedWindowOpensMaximised()
{
    const QList<Screen> desk{{u"desk"_s, {0, 0, 1920, 1200}}};
    const QRect normal = rectOf(run(desk, u"200,120,1200,760"_s)[u"geometry"_s]);
    const QJsonObject maximised = run(desk, u"maximise"_s);
    QVERIFY(maximised[u"maximised"_s].toBool());

    const QJsonObject reopened = run(desk, u"report"_s);
    QVERIFY(reopened[u"maximised"_s].toBool());
    QCOMPARE(rectOf(reopened[u"frame"_s]).width(), 1920);
    // Un-maximised it goes back to where it was.
    QCOMPARE(rectOf(reopened[u"normal"_s]), normal);
}

void GeometryTest::aWindowLeftOnAScreenThatWentAwayComesBackOntoOne()
{
    const Screen left{u"left"_s, {0, 0, 1920, 1200}};
    const Screen right{u"right"_s, {1920, 0, 1920, 1200}};
    const QJsonObject placed = run({left, right}, u"2300,150,1100,700"_s);
    QCOMPARE(placed[u"screen"_s].toString(), u"right"_s);

    const QJsonObject reopened = run({left}, u"report"_s);
    const QRect window = rectOf(reopened[u"geometry"_s]);
    QVERIFY2(left.area.contains(window), QJsonDocument(reopened).toJson().constData());
    QCOMPARE(window.size(), QSize(1100, 700));
    QCOMPARE(reopened[u"screen"_s].toString(), u"left"_s);
}

void GeometryTest::aPlaceOffEveryScreenIsMovedOntoOne()
{
    // The screens moved apart: the left one now starts where the right one was.
    const Screen left{u"left"_s, {0, 0, 1920, 1200}};
    run({left}, u"100,100,1100,700"_s);
    const Screen moved{u"left"_s, {3000, 0, 1920, 1200}};
    const QJsonObject reopened = run({moved, {u"other"_s, {4920, 0, 1280, 1024}}}, u"report"_s);
    const QRect window = rectOf(reopened[u"geometry"_s]);
    const QRect titleBar(window.left(), window.top() - reopened[u"titleBar"_s].toInt(),
                         window.width(), reopened[u"titleBar"_s].toInt());
    QVERIFY2(moved.area.intersects(titleBar) || QRect(4920, 0, 1280, 1024).intersects(titleBar),
             QJsonDocument(reopened).toJson().constData());
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() >= 3 && arguments[1] == QLatin1StringView(runOption))
        return runWindow(arguments[2]);
    GeometryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_geometry.moc"
