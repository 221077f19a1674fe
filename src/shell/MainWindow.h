#pragma once

#include <QByteArray>
#include <QMainWindow>

class AppStore;
class QTimer;
class QuitGuard;

// The one main window: the root view under the desktop's own title bar (a frameless window on
// Linux would lose moving, resizing and snapping). Closing it only hides it; alerts and the
// tray keep working, and the tray or a second start brings it back. Quitting while a mission
// is under way asks first, over this window.
//
// It opens where it was last left, at the size and in the state it had (maximised or not),
// which it keeps in the settings; the first time, at the design's size as far as the screen
// has room for it.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The content at the design's size, below the menu bar.
    static constexpr QSize defaultSize{1360, 860};
    // The menu bar and the content together: small enough for a 1366 × 768 laptop with a
    // panel, and what every page is laid out to fit.
    static constexpr QSize smallestSize{1024, 640};

    explicit MainWindow(AppStore &store, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Shows the window and takes focus; the token lets Wayland allow it.
    void bringToFront(const QByteArray &activationToken = {});
    // Quits, after asking when the drone is in the air or an alert waits.
    void requestQuit();
    QuitGuard *quitGuard() const { return m_quitGuard; }
    // Turns to the live page and asks there before landing the drone where it is.
    void askToLand();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeAtStart();
    // Writes the size, place and state into the settings, when they changed.
    void rememberGeometry();

    AppStore &m_store;
    QuitGuard *m_quitGuard;
    // Moving or resizing is remembered once the hand has rested, not at every step.
    QTimer *m_remember = nullptr;
    // A window never shown has nothing to remember.
    bool m_shown = false;
};
