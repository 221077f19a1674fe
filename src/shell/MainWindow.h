#pragma once

#include <QByteArray>
#include <QMainWindow>

class AppStore;
class QuitGuard;

// The one main window: the root view under the desktop's own title bar (a frameless window on
// Linux would lose moving, resizing and snapping). Closing it only hides it; alerts and the
// tray keep working, and the tray or a second start brings it back. Quitting while a mission
// is under way asks first, over this window.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize defaultSize{1360, 860};
    static constexpr QSize minimumContentSize{1120, 720};

    explicit MainWindow(AppStore &store, QWidget *parent = nullptr);

    // Shows the window and takes focus; the token lets Wayland allow it.
    void bringToFront(const QByteArray &activationToken = {});
    // Quits, after asking when the drone is in the air or an alert waits.
    void requestQuit();
    QuitGuard *quitGuard() const { return m_quitGuard; }
    // Turns to the live page and asks there before landing the drone where it is.
    void askToLand();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    AppStore &m_store;
    QuitGuard *m_quitGuard;
};
