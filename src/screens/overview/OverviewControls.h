#pragma once

#include "model/LiveState.h"
#include "model/Settings.h"

#include <QWidget>

class AppStore;
class PullDownButton;
class SBButton;

// The overview's own controls beside its headline: in demo mode a menu that plays a visitor
// scenario (while the drone is docked), and the button that arms or disarms the system
// (demo mode only; the server is armed on its own side).
class OverviewControls : public QWidget {
    Q_OBJECT

public:
    OverviewControls(AppStore &store, QWidget *parent);

    void setState(const LiveState &state, const Settings &settings);

    PullDownButton *simulateMenu() const { return m_simulate; }
    SBButton *armButton() const { return m_arm; }

private:
    AppStore &m_store;
    PullDownButton *const m_simulate;
    SBButton *const m_arm;
};
