#pragma once

#include "model/LiveState.h"
#include "model/Settings.h"

#include <QWidget>

class AppStore;
class QLabel;
class SBButton;

// What the user can do about the flight. While the drone is up: hold or resume, send it home,
// or land it where it is (after a confirmation the page asks for). On the ground: a note on
// why there is nothing to do, and in demo mode a way to start a visit.
class FlightControls : public QWidget {
    Q_OBJECT

public:
    FlightControls(AppStore &store, QWidget *parent);

    void setState(const LiveState &state, const Settings &settings);

Q_SIGNALS:
    // "Land now…" was pressed; landing waits for the user to confirm.
    void landRequested();

private:
    void holdOrResume();

    AppStore &m_store;
    QWidget *m_buttons;
    SBButton *m_hold;
    SBButton *m_returnHome;
    SBButton *m_land;
    QLabel *m_note;
    SBButton *m_simulate;
    bool m_holding = false;
};
