#pragma once

#include "design/components/ConfirmOverlay.h"

#include <QObject>
#include <QPointer>

class AppStore;
class QWidget;

// Quitting (the File menu, Ctrl+Q, the tray's Quit) while the drone is in the air or an alert
// waits asks first, over the window in the app's own look, and says what quitting leaves
// behind: in demo mode the flight or the alert ends there; in linked mode corvane goes on
// without this computer. Otherwise the app quits at once. The question does not block, so the
// app (and an unattended run) goes on under it; what a quit does to the mission is the store's
// part as the app goes (AppStore::prepareToQuit). The guard only decides: `quitting` is what
// the app connects to its quit.
class QuitGuard : public QObject {
    Q_OBJECT

public:
    // `window` is where the question is asked; it is brought forward first.
    QuitGuard(AppStore &store, QWidget *window);

    void request();
    // The question on screen; null when none is.
    ConfirmOverlay *question() const { return m_question; }

Q_SIGNALS:
    // Time to quit: nothing is under way, or the user said so.
    void quitting();

public:
    // The question for the store's mission now: "The drone is in the air. Quit Corvane?" with
    // what quitting would do to it.
    static ConfirmOverlay::Texts texts(const AppStore &store);

private:
    AppStore &m_store;
    QWidget *const m_window;
    QPointer<ConfirmOverlay> m_question;
};
