#include "MainWindow.h"

#include "AppStore.h"
#include "MenuCommands.h"
#include "RootView.h"

#include <QMenuBar>

using namespace Qt::Literals::StringLiterals;

MainWindow::MainWindow(AppStore &store, QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(u"Corvane"_s);
    setObjectName(u"main"_s);
    auto *root = new RootView(store, this, defaultSize);
    root->setMinimumSize(minimumContentSize);
    setCentralWidget(root);
    new MenuCommands(store, menuBar(), this);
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
