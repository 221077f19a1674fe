#pragma once

#include "ScriptedHttpServer.h"
#include "StoreFixture.h"
#include "model/LiveState.h"
#include "screens/live/LiveView.h"

#include <QList>
#include <QString>

#include <memory>

class Metric;
class SBButton;

// A live page on its own store and data folder, shown offscreen, timed by the fixture's clock.
class LiveRig {
public:
    LiveRig();

    // A mission in `phase` as a server would report it: started 65 s ago, a visitor spotted by
    // the driveway camera while the phase has one, the drone up while the phase is airborne.
    LiveState mission(Phase phase) const;
    void show(const LiveState &state) { store().setState(state); }
    // The same in linked mode, as a server on loopback sends it: the page shows the server's
    // picture once it has come.
    void showFromServer(const LiveState &state);

    AppStore &store() { return m_fixture.store(); }
    StoreFixture &fixture() { return m_fixture; }
    LiveView &view() { return *m_view; }

    template <typename T>
    T *find(const QString &name) const
    {
        return m_view->findChild<T *>(name);
    }
    // "Label value unit" of a figure, as it is read out.
    QString figure(const QString &name) const;
    Metric *metric(const QString &name) const;
    // The buttons a user can see, top to bottom, as "text" or "text (disabled)".
    QList<QString> visibleButtons() const;
    // Runs the simulator (demo mode) until the phase is reached, at most a minute of flight.
    bool runUntil(Phase phase);

private:
    StoreFixture m_fixture;
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<LiveView> m_view;
};
