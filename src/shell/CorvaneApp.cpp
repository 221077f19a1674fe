#include "shell/CorvaneApp.h"

#include "design/SBFont.h"
#include "screens/welcome/WelcomeView.h"
#include "shell/LightAppearance.h"
#include "shell/MainWindow.h"
#include "shell/QuitGuard.h"
#include "shell/SingleInstance.h"
#include "shell/TrayMenu.h"
#include "snapshot/SelfCheck.h"
#include "store/AppIdentity.h"
#include "store/AppStore.h"
#include "store/DataFolder.h"

#include <QApplication>
#include <QScreen>
#include <QThreadPool>

#include <csignal>

namespace {

// Long enough for a desktop's notification service to hear of every close, short enough that a
// hung one does not hold the quit.
constexpr int notificationsAtQuitMs = 1500;

} // namespace

CorvaneApp::CorvaneApp()
{
    // Setting up the font database is the longest step of a start. It begins at once, on a
    // worker, while the data folder is claimed and the store and window are made; the first
    // text waits for it. A second start that hands over and exits only waits for it to end.
    SBFont::registerBundledInBackground();
}

void CorvaneApp::prepare(QApplication &app)
{
    // Under a file-size limit (ulimit -f) a save past it would raise SIGXFSZ, which ends the
    // process. Ignored, the write fails as on a full disk: the old file stays whole and the store
    // goes on from memory.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication::setApplicationName(AppIdentity::name.toString());
    QApplication::setApplicationDisplayName(AppIdentity::name.toString());
    QApplication::setDesktopFileName(AppIdentity::desktopId.toString());
    QApplication::setQuitOnLastWindowClosed(false);
    applyLightAppearance(app);
}

CorvaneApp::~CorvaneApp()
{
    // Views observe the store: they go first.
    m_window.reset();
    delete m_tray;
    // The start's workers (fonts, the welcome's picture) use the application object, which
    // goes right after this; a second start that hands over may still have them running.
    QThreadPool::globalInstance()->waitForDone();
}

bool CorvaneApp::claimDataFolder()
{
    m_instance = std::make_unique<SingleInstance>(DataFolder::path());
    if (m_instance->claim())
        return true;
    m_instance->handOver(qgetenv("XDG_ACTIVATION_TOKEN"));
    return false;
}

void CorvaneApp::start()
{
    m_store = std::make_unique<AppStore>();
    if (m_store->showWelcome()) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        WelcomeView::prefetchHero(MainWindow::defaultSize, screen ? screen->devicePixelRatio() : 1);
    }
    // What needs no text comes first, while the fonts are still being registered.
    m_store->start();
    m_tray = new TrayMenu(*m_store, [this] { m_window->bringToFront(); });
    m_window = std::make_unique<MainWindow>(*m_store);

    connect(m_store.get(), &AppStore::attentionRequested, m_window.get(),
            [this] { QApplication::alert(m_window.get()); });
    connect(m_store.get(), &AppStore::raiseRequested, m_window.get(), &MainWindow::bringToFront);
    connect(m_instance.get(), &SingleInstance::raiseRequested, m_window.get(),
            &MainWindow::bringToFront);
    connect(m_tray, &TrayMenu::quitRequested, m_window.get(), &MainWindow::requestQuit);
    // Queued: the question that led here is done with before the quit begins.
    connect(m_window->quitGuard(), &QuitGuard::quitting, qApp, &QApplication::quit,
            Qt::QueuedConnection);
    // However the app goes (asked, unattended, or told to by the desktop), the mission under
    // way is recorded and no notification outlives it.
    connect(qApp, &QCoreApplication::aboutToQuit, m_store.get(),
            [this] { m_store->prepareToQuit(notificationsAtQuitMs); });

    m_window->show();
    SelfCheck::runIfRequested(*m_store);
}
