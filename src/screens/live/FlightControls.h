#pragma once

#include "model/LiveState.h"
#include "model/Settings.h"

#include <QPointer>
#include <QWidget>

class AppStore;
class QLabel;
class SBButton;

// What the user can do about the flight. While the drone is up: hold or resume, send it home,
// or land it where it is (after a confirmation the page asks for). On the ground: a note on
// why there is nothing to do, and in demo mode a way to start a visit.
//
// The keyboard's focus stays with the controls as the flight goes on: a control that is turned
// off or put away while it has the focus hands it to the next one still offered below it, else
// above it, else to the page's fallback (the flight log).
class FlightControls : public QWidget {
    Q_OBJECT

public:
    FlightControls(AppStore &store, QWidget *parent);

    void setState(const LiveState &state, const Settings &settings);
    // Gives the focus to "Hold position". While it is not yet offered (the drone is taking off)
    // the focus waits on the next control and goes on to it once it is, unless the user has
    // moved it meanwhile.
    void takeFocus();
    // Where the focus goes when no control here is left to take it.
    void setFocusFallback(QWidget *fallback);

Q_SIGNALS:
    // "Land now…" was pressed; landing waits for the user to confirm.
    void landRequested();

private:
    struct Shown {
        bool buttons;
        bool hold;
        bool returnHome;
        bool land;
        bool simulate;
    };
    void holdOrResume();
    // The controls top to bottom, and whether each can take the focus as `shown` has them.
    QList<std::pair<QWidget *, bool>> stops(const Shown &shown) const;
    // Moves the focus off a control `shown` turns off or puts away, before it goes.
    void keepFocus(const Shown &shown);

    AppStore &m_store;
    QWidget *m_buttons;
    SBButton *m_hold;
    SBButton *m_returnHome;
    SBButton *m_land;
    QLabel *m_note;
    SBButton *m_simulate;
    bool m_holding = false;
    QPointer<QWidget> m_fallback;
    // The control the focus waits on for "Hold position".
    QPointer<QWidget> m_waitingForHold;
};
