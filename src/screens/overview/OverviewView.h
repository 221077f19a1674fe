#pragma once

#include <QBasicTimer>
#include <QDateTime>
#include <QWidget>

#include <functional>

class ActiveBanner;
class AppStore;
class Eyebrow;
class MapLegend;
class OverviewControls;
class Page;
class QuietStatusLine;
class RecentActivity;
class SiteMap;
class StatusStrip;

// The home page: whether the grounds are watched and where the drone is, at a glance. A
// headline and lede that follow the live state, what holds alerts back (snoozed cameras, the
// arming schedule), a banner while the drone flies, the strip of
// key figures, the live map with its key, and the newest entries of the history. From here
// the user arms or disarms and, in demo mode, plays a visitor. In linked mode, before the
// first state from the server it claims nothing (not connected, no figures, the plan alone),
// and once states stop coming it shows the last ones known as such.
//
// The live state changes up to 20 times a second; each part is told only what it shows and
// repaints only what changed.
class OverviewView : public QWidget {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // An empty clock reads the system's for the date and the store's state clock for the
    // flight time.
    OverviewView(AppStore &store, QWidget *parent, Clock clock = {});

    Page *page() const { return m_page; }
    OverviewControls *controls() const { return m_controls; }
    ActiveBanner *banner() const { return m_banner; }
    QuietStatusLine *quietLine() const { return m_quiet; }
    StatusStrip *statusStrip() const { return m_strip; }
    SiteMap *siteMap() const { return m_map; }
    Eyebrow *mapTitle() const { return m_mapTitle; }
    MapLegend *legend() const { return m_legend; }
    RecentActivity *recentActivity() const { return m_activity; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QWidget *makeContent();
    QWidget *makeMapColumn(QWidget *parent);
    void stateChanged();
    void settingsChanged();
    void showQuietLine();
    // True, and the page marked for a refresh when it shows again, while the window has it put
    // away (another section is shown, or something covers them all): nobody sees it change.
    bool putAway();
    // Shows today's date and waits for the next midnight.
    void refreshDate();

    AppStore &m_store;
    // The banner's flight time counts against the clock of the state it shows.
    const Clock m_flightClock;
    const Clock m_clock;
    Page *m_page = nullptr;
    OverviewControls *m_controls = nullptr;
    ActiveBanner *m_banner = nullptr;
    QuietStatusLine *m_quiet = nullptr;
    StatusStrip *m_strip = nullptr;
    Eyebrow *m_mapTitle = nullptr;
    SiteMap *m_map = nullptr;
    MapLegend *m_legend = nullptr;
    RecentActivity *m_activity = nullptr;
    QBasicTimer m_midnight;
    bool m_stale = false;
};
