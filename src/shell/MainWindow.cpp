#include "shell/MainWindow.h"

#include "shell/MenuCommands.h"
#include "shell/RootView.h"
#include "store/AppStore.h"

#include <QMenuBar>

using namespace Qt::Literals::StringLiterals;

MainWindow::MainWindow(AppStore &store, QWidget *parent)
    : QMainWindow(parent)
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
