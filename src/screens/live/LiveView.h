#pragma once

#include "store/AppStore.h"

#include <QPointer>
#include <QWidget>

class FlightControls;
class FlightLog;
class LiveHeader;
class ConfirmOverlay;
class LiveMapPanel;
class QVBoxLayout;
class TelemetryGrid;
class VisitorCard;

// The live flight page: on the dark left the mission headline, the labelled site map, the
// phase timeline and under them the flight's log; on the light right, scrolling, the
// telemetry, the flight controls and the visitor. Each store change updates only what it
// altered.
class LiveView : public QWidget {
    Q_OBJECT

public:
    // `clock` times the flight and the silence of a lost link; none means the store's state
    // clock.
    LiveView(AppStore &store, AppStore::Clock clock, QWidget *parent);

    // Asks before landing on the spot, over the window in the app's own look (the Land now…
    // button and the Drone menu). The question does not block: the page keeps following the
    // flight underneath, and the question goes once the drone is coming down anyway.
    void confirmLand();
    // Puts the keyboard's focus on the flight's first control, "Hold position" (see
    // FlightControls::takeFocus): where a launch leaves the user.
    void focusControls();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    // What the page shows of a picture that has not come yet: the site, the drone on its pad,
    // nothing more.
    const LiveState &nothingKnownState() const;

    AppStore &m_store;
    LiveHeader *m_header;
    LiveMapPanel *m_mapPanel;
    TelemetryGrid *m_telemetry;
    FlightControls *m_controls;
    VisitorCard *m_visitorCard;
    FlightLog *m_log;
    QVBoxLayout *m_leftColumn = nullptr;
    QPointer<ConfirmOverlay> m_landConfirmation;
    // Changes that came while the window had the page put away (another section shown, or
    // something covering them all), to be shown when it comes back.
    bool m_stale = false;
};
