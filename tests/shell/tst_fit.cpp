// The window at its smallest, 1024 × 640 with the menu bar, cuts nothing short: every page in
// each state that changes what it shows, on screens of that size at 1×, 1.25×, 1.5× and 2×
// (QT_SCALE_FACTOR, a 2048 × 1280 screen at 2×), and at the design's 1360 × 860 for reference.
// The scale factor is read once, when the application starts, so each screen is a run of this
// program of its own, started by the test with the offscreen platform's screen set to it. A
// picture of each page goes to fit/<screen>/ in the test's build folder.

#include "LayoutCheck.h"
#include "StoreFixture.h"
#include "design/SBFont.h"
#include "shell/MainWindow.h"
#include "shell/LightAppearance.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const char *const pagesOption = "--pages-in";

struct Screen {
    QSize pixels;
    double scale;
    QSize window;
};

QString nameOf(const Screen &screen)
{
    return u"%1x%2@%3"_s.arg(screen.pixels.width()).arg(screen.pixels.height()).arg(screen.scale);
}

} // namespace

// One run on one screen: the window at the given size, each page in turn.
class PagesTest : public QObject {
    Q_OBJECT

public:
    PagesTest(QSize window, QString shotFolder)
        : m_windowSize(window)
        , m_shots(std::move(shotFolder))
    {}

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void theWelcomeFits();
    void theOverviewFitsDockedAndFlying();
    void theLivePageFitsDockedFlyingAndLinked();
    void theApprovalFits();
    void theHistoryFitsWithRecordsAndEmpty();
    void theCamerasFit();
    void theSettingsFitInDemoAndLinkedMode();

private:
    MainWindow &open(bool welcome = false);
    void show(Section section);
    // The window as it is now has nothing cut short; its picture is kept under `name`.
    void verifyFits(const QString &name);
    // A mission from the driveway, approved and flown for `seconds`.
    void fly(double seconds);

    const QSize m_windowSize;
    const QString m_shots;
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<MainWindow> m_window;
};

void PagesTest::initTestCase()
{
    SBFont::registerBundled();
    QDir().mkpath(m_shots);
}

void PagesTest::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    // The pages that show times read the system clock, as in the app.
    m_fixture->now = QDateTime::currentDateTimeUtc();
    m_fixture->makeStore();
}

void PagesTest::cleanup()
{
    m_window.reset();
    m_fixture.reset();
}

MainWindow &PagesTest::open(bool welcome)
{
    AppStore &store = m_fixture->store();
    if (!welcome) {
        Settings settings = store.settings();
        settings.onboarded = true;
        store.setSettings(settings);
        store.setShowWelcome(false);
    }
    m_window = std::make_unique<MainWindow>(store);
    m_window->resize(m_windowSize);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("the window was never exposed");
    return *m_window;
}

void PagesTest::show(Section section)
{
    m_fixture->store().setSection(section);
}

void PagesTest::fly(double seconds)
{
    AppStore &store = m_fixture->store();
    store.simulate(Scenario::driveway);
    m_fixture->run(1);
    store.send(Command::approve);
    m_fixture->run(seconds);
}

void PagesTest::verifyFits(const QString &name)
{
    // Layouts settle over a few turns of the event loop, and so do the fades.
    QTest::qWait(300);
    QCOMPARE(m_window->size(), m_windowSize);
    m_window->grab().save(QDir(m_shots).filePath(name + u".png"_s));
    const QStringList problems = LayoutCheck::problems(m_window.get());
    QVERIFY2(problems.isEmpty(), qPrintable(name + u":\n  "_s + problems.join(u"\n  "_s)));
}

void PagesTest::theWelcomeFits()
{
    open(true);
    verifyFits(u"welcome"_s);
}

void PagesTest::theOverviewFitsDockedAndFlying()
{
    open();
    show(Section::overview);
    verifyFits(u"overview"_s);
    fly(20);
    show(Section::overview);
    verifyFits(u"overview-flying"_s);
}

void PagesTest::theLivePageFitsDockedFlyingAndLinked()
{
    open();
    show(Section::live);
    verifyFits(u"live-docked"_s);
    fly(20);
    QCOMPARE(m_fixture->store().state().phase, Phase::following);
    verifyFits(u"live-following"_s);
    m_fixture->store().send(Command::returnHome);
    m_fixture->run(1);
    verifyFits(u"live-returning"_s);

    m_fixture->store().applyLinkMode(true);
    verifyFits(u"live-linked"_s);
}

void PagesTest::theApprovalFits()
{
    open();
    m_fixture->store().simulate(Scenario::garden);
    m_fixture->run(1);
    QCOMPARE(m_fixture->store().state().phase, Phase::awaitingApproval);
    verifyFits(u"approval"_s);
}

void PagesTest::theHistoryFitsWithRecordsAndEmpty()
{
    open();
    fly(20);
    m_fixture->store().send(Command::returnHome);
    m_fixture->run(40);
    QCOMPARE(m_fixture->store().state().phase, Phase::docked);
    show(Section::history);
    verifyFits(u"history"_s);
    m_fixture->store().setSelectedRecord(m_fixture->store().history().last().id);
    verifyFits(u"history-not-flown"_s);
    m_fixture->store().clearDemoHistory();
    verifyFits(u"history-cleared"_s);
}

void PagesTest::theCamerasFit()
{
    open();
    show(Section::cameras);
    verifyFits(u"cameras"_s);
}

void PagesTest::theSettingsFitInDemoAndLinkedMode()
{
    open();
    show(Section::settings);
    verifyFits(u"settings"_s);
    m_fixture->store().applyLinkMode(true);
    verifyFits(u"settings-linked"_s);
}

// Starts a run of the pages on each screen and waits for its verdict.
class FitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyPageFitsItsScreen_data();
    void everyPageFitsItsScreen();
};

Q_DECLARE_METATYPE(Screen)

void FitTest::everyPageFitsItsScreen_data()
{
    QTest::addColumn<Screen>("screen");
    const QSize smallest = MainWindow::smallestSize;
    QTest::newRow("1024 × 640 at 1×") << Screen{{1024, 640}, 1, smallest};
    QTest::newRow("1280 × 800 at 1.25×") << Screen{{1280, 800}, 1.25, smallest};
    QTest::newRow("1536 × 960 at 1.5×") << Screen{{1536, 960}, 1.5, smallest};
    QTest::newRow("2048 × 1280 at 2×") << Screen{{2048, 1280}, 2, smallest};
    // The design's size, menu bar included, for comparison with the tour's pictures.
    QTest::newRow("the design's 1360 × 860 at 1×")
        << Screen{{1920, 1200}, 1, QSize(1360, 860 + QMenuBar().sizeHint().height())};
}

void FitTest::everyPageFitsItsScreen()
{
    QFETCH(Screen, screen);
    QTemporaryDir config;
    const QJsonObject only{{u"name"_s, u"only"_s},
                           {u"x"_s, 0},
                           {u"y"_s, 0},
                           {u"width"_s, screen.pixels.width()},
                           {u"height"_s, screen.pixels.height()}};
    const QString configFile = config.filePath(u"screens.json"_s);
    QFile file(configFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{u"screens"_s, QJsonArray{only}}}).toJson());
    file.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen:configfile="_s + configFile);
    env.insert(u"QT_SCALE_FACTOR"_s, QString::number(screen.scale));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    const QString shots = QDir(qEnvironmentVariable("CORVANE_BINARY_DIR"))
                              .filePath(u"tests/shell/fit/"_s + nameOf(screen));
    run.start(QCoreApplication::applicationFilePath(),
              {QString::fromLatin1(pagesOption),
               u"%1x%2"_s.arg(screen.window.width()).arg(screen.window.height()), shots});
    QVERIFY(run.waitForStarted());
    QVERIFY2(run.waitForFinished(300000), "the run on this screen did not end");
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QVERIFY2(run.exitCode() == 0, "a page is cut short on this screen (see above)");
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    applyLightAppearance(app);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() >= 4 && arguments[1] == QLatin1StringView(pagesOption)) {
        const QStringList size = arguments[2].split(u'x');
        PagesTest pages(QSize(size.value(0).toInt(), size.value(1).toInt()), arguments[3]);
        char *only[] = {argv[0], nullptr};
        return QTest::qExec(&pages, 1, only);
    }
    FitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fit.moc"
