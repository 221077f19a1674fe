#pragma once

#include "store/AppStore.h"

#include <QPointer>
#include <QWidget>

class FlightControls;
class FlightLog;
class LiveHeader;
class LiveMapPanel;
class QMessageBox;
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
    // `clock` times the flight; none means the system clock.
    LiveView(AppStore &store, AppStore::Clock clock, QWidget *parent);

    // Puts the keyboard's focus on the flight's first control, "Hold position" (see
    // FlightControls::takeFocus): where a launch leaves the user.
    void focusControls();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    // Asks before landing on the spot. The question is window-modal but does not block, so
    // the page keeps following the flight underneath.
    void confirmLand();

    AppStore &m_store;
    LiveHeader *m_header;
    LiveMapPanel *m_mapPanel;
    TelemetryGrid *m_telemetry;
    FlightControls *m_controls;
    VisitorCard *m_visitorCard;
    FlightLog *m_log;
    QVBoxLayout *m_leftColumn = nullptr;
    QPointer<QMessageBox> m_landConfirmation;
    // Changes that came while the window had the page put away (another section shown, or
    // something covering them all), to be shown when it comes back.
    bool m_stale = false;
};
