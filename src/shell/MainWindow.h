#pragma once

#include <QByteArray>
#include <QMainWindow>

class AppStore;

// The one main window: the root view under the desktop's own title bar (a frameless window on
// Linux would lose moving, resizing and snapping). Closing it only hides it; alerts and the
// tray keep working, and the tray or a second start brings it back.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize defaultSize{1360, 860};
    static constexpr QSize minimumContentSize{1120, 720};

    explicit MainWindow(AppStore &store, QWidget *parent = nullptr);

    // Shows the window and takes focus; the token lets Wayland allow it.
    void bringToFront(const QByteArray &activationToken = {});
};
