/*
 * Connects the store to the widgets of the home page, in both directions. The store's signals lead
 * to stateChanged, to settingsChanged or to a handler for one part, and these read the store
 * afresh and pass each widget its share; clicks go back as a section or record to select. Updates
 * that arrive while the page is put away only set m_stale, and showEvent then catches up in one
 * go. The date follows its own path: a timer runs from showEvent to hideEvent and fires just after
 * midnight.
 */
#include "screens/overview/OverviewView.h"

#include "design/LocaleFormat.h"
#include "design/SBMetrics.h"
#include "design/components/Eyebrow.h"
#include "design/components/Page.h"
#include "screens/common/PictureTexts.h"
#include "screens/overview/ActiveBanner.h"
#include "screens/overview/MapLegend.h"
#include "screens/overview/OverviewControls.h"
#include "screens/overview/OverviewTexts.h"
#include "screens/overview/QuietStatusLine.h"
#include "screens/overview/RecentActivity.h"
#include "screens/overview/StatusStrip.h"
#include "screens/sitemap/SiteMap.h"
#include "store/AppStore.h"

#include <QHBoxLayout>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int contentSpacing = SBMetrics::space32;
constexpr int mapRowSpacing = SBMetrics::space32;
constexpr int mapColumnSpacing = SBMetrics::space12;
constexpr int activityWidth = 330;
// Past midnight by a little, so the new day has surely begun when the date is read again.
constexpr qint64 midnightSlackMs = 1000;

QString eyebrowText(const QDateTime &now)
{
    return u"Overview \u00b7 "_s + LocaleFormat::weekdayDayMonth(now);
}

bool pictureIsLive(const AppStore &store)
{
    return store.picture().kind() == LivePicture::Kind::live;
}

OverviewTexts::HeadlineParts headlineOf(const AppStore &store)
{
    if (pictureIsLive(store))
        return OverviewTexts::headline(store.state());
    const PictureTexts::Headline headline = PictureTexts::headline(store.picture());
    return {headline.lead, headline.emphasis, headline.tail};
}

QString ledeOf(const AppStore &store)
{
    if (pictureIsLive(store))
        return OverviewTexts::lede(store.state());
    return PictureTexts::lede(store.linkStatus(), store.settings());
}

Page::Texts pageTexts(const AppStore &store, const QDateTime &now)
{
    const OverviewTexts::HeadlineParts headline = headlineOf(store);
    return {eyebrowText(now), headline.lead, headline.emphasis, headline.tail, ledeOf(store)};
}

} // namespace

// The order of set-up matters. m_flightClock copies `clock` before m_clock moves from it, which
// rests on the order the members are declared in. The controls and the content are made before the
// Page that takes them, and the connections come later because they need the widgets makeContent
// creates.
OverviewView::OverviewView(AppStore &store, QWidget *parent, Clock clock)
    : QWidget(parent)
    , m_store(store)
    , m_flightClock(clock ? clock : Clock([&store] { return store.stateClock(); }))
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
    m_controls = new OverviewControls(store, this);
    m_page =
        new Page(pageTexts(store, m_clock()), Page::Scroll::yes, m_controls, makeContent(), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    connect(&m_store, &AppStore::stateChanged, this, &OverviewView::stateChanged);
    connect(&m_store, &AppStore::settingsChanged, this, &OverviewView::settingsChanged);
    connect(&m_store, &AppStore::limitsChanged, this, &OverviewView::settingsChanged);
    connect(&m_store, &AppStore::contactChanged, this, &OverviewView::stateChanged);
    connect(&m_store, &AppStore::pictureChanged, this, &OverviewView::stateChanged);
    connect(&m_store, &AppStore::linkStatusChanged, this, [this] {
        // The link's status only shows in the lede of a picture that is not live. Testing that
        // first also keeps a hidden page from being marked stale for nothing.
        if (!pictureIsLive(m_store) && !putAway())
            m_page->setLede(ledeOf(m_store));
    });
    connect(&m_store, &AppStore::readinessChanged, this, [this] {
        if (!putAway())
            m_strip->setReadiness(m_store.readiness());
    });
    connect(&m_store, &AppStore::historyChanged, this, [this] {
        if (!putAway())
            m_activity->setHistory(m_store.history());
    });
    connect(m_banner, &ActiveBanner::openLiveClicked, this,
            [this] { m_store.setSection(Section::live); });
    connect(m_map, &SiteMap::clicked, this, [this] { m_store.setSection(Section::live); });
    connect(m_activity, &RecentActivity::recordClicked, this, [this](const QString &id) {
        m_store.setSelectedRecord(id);
        m_store.setSection(Section::history);
    });
    connect(m_activity, &RecentActivity::allActivityClicked, this,
            [this] { m_store.setSection(Section::history); });

    // Under a parent the page is not visible yet, so these two only mark it stale and the first
    // showEvent fills it in. Without a parent they fill it at once.
    stateChanged();
    settingsChanged();
    m_activity->setHistory(m_store.history());
}

QWidget *OverviewView::makeContent()
{
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(contentSpacing);

    m_quiet = new QuietStatusLine(content);
    column->addWidget(m_quiet);
    m_banner = new ActiveBanner(m_flightClock, content);
    column->addWidget(m_banner);
    m_strip = new StatusStrip(content);
    column->addWidget(m_strip);

    auto *mapRow = new QHBoxLayout;
    mapRow->setSpacing(mapRowSpacing);
    mapRow->addWidget(makeMapColumn(content), 1, Qt::AlignTop);
    m_activity = new RecentActivity(content);
    m_activity->setFixedWidth(activityWidth);
    mapRow->addWidget(m_activity, 0, Qt::AlignTop);
    column->addLayout(mapRow);
    column->addStretch(1);
    return content;
}

QWidget *OverviewView::makeMapColumn(QWidget *parent)
{
    auto *mapColumn = new QWidget(parent);
    auto *column = new QVBoxLayout(mapColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(mapColumnSpacing);
    m_mapTitle = new Eyebrow(PictureTexts::mapTitle(m_store.picture()), Surface::light, mapColumn);
    column->addWidget(m_mapTitle);
    m_map = new SiteMap(mapColumn);
    m_map->setShowLabels(true);
    column->addWidget(m_map);
    m_legend = new MapLegend(mapColumn);
    column->addWidget(m_legend);
    return mapColumn;
}

// isVisible is also false when an ancestor is hidden, which covers a section that is not shown. A
// page without a parent never counts as put away, so it updates even before it is shown. Call this
// only when a true result makes the caller skip its update, because it sets m_stale.
bool OverviewView::putAway()
{
    if (!parentWidget() || isVisible())
        return false;
    m_stale = true;
    return true;
}

void OverviewView::stateChanged()
{
    if (putAway())
        return;
    const LiveState &state = m_store.state();
    const Settings &settings = m_store.settings();
    const LivePicture &picture = m_store.picture();
    const bool nothingKnown = picture.kind() == LivePicture::Kind::none;
    const bool stale = picture.kind() == LivePicture::Kind::stale;
    const OverviewTexts::HeadlineParts headline = headlineOf(m_store);
    m_page->setHeadline(headline.lead, headline.emphasis, headline.tail);
    m_page->setLede(ledeOf(m_store));
    m_controls->setState(state, settings);
    // Before a picture has come the state tells nothing about the drone, so a phase that reads as
    // airborne must not bring up the banner.
    const bool flying = airborne(state.phase) && !nothingKnown;
    if (flying)
        m_banner->setState(state);
    m_banner->setContactLost(m_store.lostContactSince());
    m_banner->setHidden(!flying);
    // Readiness goes in before the figures: showNothingKnown writes the drone's detail itself, and
    // a setReadiness after it would replace the dash.
    m_strip->setReadiness(m_store.readiness());
    const SafetySettings &limits = m_store.limitsInForce();
    if (nothingKnown)
        m_strip->showNothingKnown(limits);
    else
        m_strip->setState(state, limits);
    m_strip->setStale(stale);
    m_mapTitle->setText(PictureTexts::mapTitle(picture));
    m_map->setPlanOnly(nothingKnown);
    m_map->setState(state, limits);
    // Lost contact and a stale picture are separate conditions, and either one is enough.
    m_map->setDroneStale(m_store.contact().lost() || stale);
    showQuietLine();
}

void OverviewView::showQuietLine()
{
    const SafetySettings &limits = m_store.limitsInForce();
    // The live state changes many times a second; most systems have neither.
    if (limits.armSchedule.isEmpty() && limits.snoozedUntil.isEmpty()) {
        m_quiet->hide();
        return;
    }
    // One reading of the clock serves both calls below, so a snooze that ends in between cannot
    // count for the sentence and not for the colour.
    const QDateTime now = m_clock();
    const std::optional<QString> line =
        OverviewTexts::quietLine(m_store.state(), limits, now, QTimeZone::systemTimeZone());
    m_quiet->setHidden(!line);
    if (line) {
        m_quiet->setLine(*line, OverviewTexts::holdsBack(m_store.state(), limits, now));
    }
}

// Refreshes the controls, the strip, the map and the quiet line as stateChanged does, and also the
// legend, which nothing else updates. The controls take the settings, while the other parts take
// the limits in force.
void OverviewView::settingsChanged()
{
    if (putAway())
        return;
    const SafetySettings &limits = m_store.limitsInForce();
    m_controls->setState(m_store.state(), m_store.settings());
    if (m_store.picture().kind() == LivePicture::Kind::none)
        m_strip->showNothingKnown(limits);
    else
        m_strip->setState(m_store.state(), limits);
    m_map->setState(m_store.state(), limits);
    m_legend->setBoundaryBuffer(limits.boundaryBuffer);
    showQuietLine();
}

void OverviewView::refreshDate()
{
    const QDateTime now = m_clock();
    m_page->setEyebrow(eyebrowText(now));
    // The clock may give UTC, but the day changes at local midnight. startOfDay gives the first
    // moment of the date, even where a clock change skips 00:00.
    const QDateTime midnight = now.toLocalTime().date().addDays(1).startOfDay();
    // At 23:59:50 local time midnight is 10,000 ms away, so the wait is 11,000 ms and the date is
    // read again at 00:00:01. Each call works out the wait anew, so a timer that fires early shows
    // the same date and waits out the rest.
    const qint64 waitMs = now.msecsTo(midnight) + midnightSlackMs;
    m_midnight.start(
        static_cast<int>(qBound<qint64>(0, waitMs, qint64{std::numeric_limits<int>::max()})), this);
}

void OverviewView::showEvent(QShowEvent *)
{
    if (m_stale) {
        m_stale = false;
        stateChanged();
        settingsChanged();
        m_activity->setHistory(m_store.history());
    }
    // Needed at each show, stale or not: the timer was stopped while the page was hidden, and the
    // day may have changed.
    refreshDate();
}

void OverviewView::hideEvent(QHideEvent *)
{
    m_midnight.stop();
}

void OverviewView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_midnight.timerId())
        return QWidget::timerEvent(event);
    refreshDate();
}
