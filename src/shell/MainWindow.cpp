#include "shell/MainWindow.h"

#include "screens/live/LiveView.h"
#include "shell/MenuCommands.h"
#include "shell/QuitGuard.h"
#include "shell/RootView.h"
#include "store/AppStore.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QSystemTrayIcon>

using namespace Qt::Literals::StringLiterals;

MainWindow::MainWindow(AppStore &store, QWidget *parent)
    : QMainWindow(parent)
    , m_store(store)
    , m_quitGuard(new QuitGuard(store, this))
{
    setWindowTitle(u"Corvane"_s);
    setObjectName(u"main"_s);
    // The menus need no fonts: they are made while the font database is still being set up
    // on its worker, before the first text is laid out.
    new MenuCommands(store, menuBar(), this);
    auto *root = new RootView(store, this, defaultSize);
    root->setMinimumSize(minimumContentSize);
    setCentralWidget(root);
    resize(defaultSize.width(), defaultSize.height() + menuBar()->sizeHint().height());
}

void MainWindow::bringToFront(const QByteArray &activationToken)
{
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
    auto *root = static_cast<RootView *>(centralWidget());
    m_store.setSection(Section::live);
    if (auto *live = qobject_cast<LiveView *>(root->page(Section::live)))
        live->confirmLand();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        m_store.windowClosed(QSystemTrayIcon::isSystemTrayAvailable());
}
