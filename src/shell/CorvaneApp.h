#pragma once

#include <QObject>

#include <memory>

class AppStore;
class MainWindow;
class QApplication;
class SingleInstance;
class TrayMenu;

// The running app: the one store, its window and its tray menu, created in the order the app
// depends on (fonts before any text, the store before any view) and living until it quits.
class CorvaneApp : public QObject {
    Q_OBJECT

public:
    CorvaneApp();
    ~CorvaneApp() override;

    // Names the application for the desktop, keeps it running with no window open (the tray
    // menu stays) and gives it its light appearance. Call before making a CorvaneApp.
    static void prepare(QApplication &app);

    // False when another Corvane already runs on the same data folder; it has been asked to
    // come forward and this one should exit.
    bool claimDataFolder();
    void start();

    AppStore &store() { return *m_store; }
    MainWindow &window() { return *m_window; }

private:
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<MainWindow> m_window;
    TrayMenu *m_tray = nullptr;
};
