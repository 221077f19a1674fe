/*
 * Places the main window at start, keeps its geometry in the store's settings, and passes quitting
 * and landing on to the objects that ask the user. The constructor makes the menus, then places
 * the window, then builds the root view, because each step needs the one before. Moves, resizes
 * and state changes of the visible window restart one timer, and its timeout writes the geometry;
 * closing and destruction write it without waiting. The destructor still uses the store, so the
 * store must outlive the window.
 */
#include "shell/MainWindow.h"

#include "screens/live/LiveView.h"
#include "shell/MenuCommands.h"
#include "shell/QuitGuard.h"
#include "shell/RootView.h"
#include "shell/WindowPlacement.h"
#include "store/AppStore.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rememberAfterMs = 1000;

QList<QRect> availableAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

} // namespace

MainWindow::MainWindow(AppStore &store, QWidget *parent)
    : QMainWindow(parent)
    , m_store(store)
    , m_quitGuard(new QuitGuard(store, this))
    , m_remember(new QTimer(this))
{
    setWindowTitle(u"Corvane"_s);
    setObjectName(u"main"_s);
    // The menus need no fonts: they are made while the font database is still being set up
    // on its worker, before the first text is laid out.
    new MenuCommands(store, menuBar(), this);
    setMinimumSize(smallestSize);
    placeAtStart();
    // The menu bar has its items by now, so its height is known and can be taken off for the root
    // view: with a bar 22 high, a window of 1360 × 882 leaves 1360 × 860.
    const QSize content = normalGeometry().size() - QSize(0, menuBar()->sizeHint().height());
    setCentralWidget(new RootView(store, this, content));

    m_remember->setSingleShot(true);
    m_remember->setInterval(rememberAfterMs);
    connect(m_remember, &QTimer::timeout, this, &MainWindow::rememberGeometry);
}

MainWindow::~MainWindow()
{
    rememberGeometry();
}

void MainWindow::placeAtStart()
{
    // The desktop draws its title bar above the window; it has to fit on the screen too.
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QScreen *home = screen();
    const QRect homeArea = home ? home->availableGeometry() : QRect();
    const std::optional<QString> &saved = m_store.settings().windowGeometry;
    // Having no saved geometry and having one that restoreGeometry refuses end the same way, at
    // the first size.
    if (!saved || !restoreGeometry(QByteArray::fromBase64(saved->toLatin1()))) {
        const QSize design(defaultSize.width(),
                           defaultSize.height() + menuBar()->sizeHint().height());
        resize(WindowPlacement::firstSize(design, smallestSize, homeArea,
                                          QMargins(0, titleBar, 0, 0)));
        return;
    }
    // A window left on a screen that has since gone, or moved away, comes back onto one.
    const QRect kept = WindowPlacement::onAScreen(normalGeometry(), availableAreas(), homeArea,
                                                  smallestSize, titleBar);
    if (kept != normalGeometry())
        setGeometry(kept);
}

void MainWindow::rememberGeometry()
{
    m_remember->stop();
    if (!m_shown)
        return;
    const QString geometry = QString::fromLatin1(saveGeometry().toBase64());
    // An unchanged geometry leaves the settings alone. Otherwise a changed copy is handed over
    // whole, so the other settings keep their values.
    if (m_store.settings().windowGeometry == geometry)
        return;
    Settings settings = m_store.settings();
    settings.windowGeometry = geometry;
    m_store.setSettings(settings);
}

void MainWindow::bringToFront(const QByteArray &activationToken)
{
    // Set before the window is shown and activated, since those are the steps that can use the
    // token.
    if (!activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void MainWindow::requestQuit()
{
    m_quitGuard->request();
}

void MainWindow::askToLand()
{
    // The cast is unchecked and relies on the constructor's RootView staying the central widget.
    // page() makes the live page if nothing has needed it yet.
    auto *root = static_cast<RootView *>(centralWidget());
    m_store.setSection(Section::live);
    if (auto *live = qobject_cast<LiveView *>(root->page(Section::live)))
        live->confirmLand();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    m_shown = true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    rememberGeometry();
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        m_store.windowClosed(QSystemTrayIcon::isSystemTrayAvailable());
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // Placement in the constructor happens while the window is hidden, so it starts nothing.
    // start() begins the count anew: changes at 0, 400 and 900 ms give one write, at about 1900
    // ms.
    if (isVisible())
        m_remember->start();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (isVisible())
        m_remember->start();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isVisible())
        m_remember->start();
}
