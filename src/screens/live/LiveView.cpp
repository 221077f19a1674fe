/*
 * Builds the live page and keeps it in step with the store. The store's change signals all lead to
 * refresh(), which reads the state afresh and hands it to the header, map, telemetry, controls,
 * visitor card and log. While the page is hidden inside a parent, refresh() only marks it stale,
 * and showEvent or focusControls catches up. Landing takes a detour: the controls ask, confirmLand
 * puts up a question, and only its confirmation sends the command.
 */
#include "screens/live/LiveView.h"

#include "design/SB.h"
#include "design/SBMetrics.h"
#include "design/components/ConfirmOverlay.h"
#include "design/components/Dimming.h"
#include "design/components/Hairline.h"
#include "design/components/OverlayScrollBar.h"
#include "screens/common/PictureTexts.h"
#include "screens/live/FlightControls.h"
#include "screens/live/FlightLog.h"
#include "screens/live/LiveHeader.h"
#include "screens/live/LiveMapPanel.h"
#include "screens/live/TelemetryGrid.h"
#include "screens/live/VisitorCard.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// ┌ navy, 32 │ 48 above, 24 below ──────────┬ white, 330 wide, scrolls ┐
// │ EYEBROW                                 │ 32 above, 24 around      │
// │ Headline.            Keep the drone …   │ TELEMETRY · grid         │
// │ 20                                      │ ─────────                │
// │ ╭ map ╮                                 │ CONTROLS                 │
// │ 16                                      │ VISITOR                  │
// │ ══ timeline ══                          │                          │
// │ 20                                      │                          │
// │ FLIGHT LOG, the rest of the height      │                          │
//
// Where the navy column is too narrow for the timeline's titles with 32 either side, its sides
// close in to 24.
namespace {

constexpr QMargins leftPadding{SBMetrics::space32, SBMetrics::space48, SBMetrics::space32,
                               SBMetrics::space24};
constexpr int narrowLeftSide = SBMetrics::space24;
constexpr QMargins rightPadding{SBMetrics::space24, SBMetrics::space32, SBMetrics::space24,
                                SBMetrics::space24};
constexpr int rightColumnWidth = 330;
constexpr int headerGap = 20;
constexpr int sectionGap = SBMetrics::space24;

void fill(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Decides both whether the landing question may open and whether an open one may stay, so the two
// cannot disagree. A drone already landing is excluded although it is still airborne.
bool canLand(Phase phase)
{
    return airborne(phase) && phase != Phase::landing;
}

} // namespace

LiveView::LiveView(AppStore &store, AppStore::Clock clock, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    auto *left = new QWidget(this);
    fill(left, SB::navy);
    // Without a clock of the caller's, the store's is used. The lambda holds the store by
    // reference, so the store must outlive this view and the children given the clock.
    if (!clock)
        clock = [&store] { return store.stateClock(); };
    m_header = new LiveHeader(clock, left);
    m_mapPanel = new LiveMapPanel(left);
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(leftPadding);
    leftColumn->setSpacing(headerGap);
    leftColumn->addWidget(m_header);
    leftColumn->addWidget(m_mapPanel);
    m_log = new FlightLog(left);
    m_log->setObjectName(u"flightLog"_s);
    m_log->showFocusOn(left);
    // The stretch factor sends spare height to the log and not to the header or the map.
    leftColumn->addWidget(m_log, 1);
    m_leftColumn = leftColumn;

    auto *scroll = new QScrollArea(this);
    scroll->setFixedWidth(rightColumnWidth);
    scroll->setFrameShape(QFrame::NoFrame);
    // No stop of its own: Tab goes to the controls in the column, which it scrolls to.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    OverlayScrollBar::install(scroll);
    fill(scroll->viewport(), SB::page);
    auto *right = new QWidget(scroll);
    fill(right, SB::page);
    // The header took its copy of the clock earlier. This is the last use, so it can be moved from
    // here; a later use would find it emptied.
    m_telemetry = new TelemetryGrid(std::move(clock), right);
    m_controls = new FlightControls(store, right);
    m_visitorCard = new VisitorCard(right);
    m_visitorCard->setObjectName(u"visitorCard"_s);
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(rightPadding);
    rightColumn->setSpacing(sectionGap);
    rightColumn->addWidget(m_telemetry);
    rightColumn->addWidget(new Hairline(Surface::light, right));
    rightColumn->addWidget(m_controls);
    rightColumn->addWidget(m_visitorCard);
    rightColumn->addStretch(1);
    scroll->setWidget(right);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(left, 1);
    row->addWidget(scroll);

    connect(&store, &AppStore::stateChanged, this, &LiveView::refresh);
    connect(&store, &AppStore::settingsChanged, this, &LiveView::refresh);
    connect(&store, &AppStore::limitsChanged, this, &LiveView::refresh);
    connect(&store, &AppStore::contactChanged, this, &LiveView::refresh);
    connect(&store, &AppStore::pictureChanged, this, &LiveView::refresh);
    connect(m_controls, &FlightControls::landRequested, this, &LiveView::confirmLand);
    m_controls->setFocusFallback(m_log->scrollArea());
    // Must come last, as it reaches into every child made above. With a parent and not yet shown,
    // it only sets m_stale and showEvent does the filling; a view without a parent is filled at
    // once.
    refresh();
}

void LiveView::focusControls()
{
    // A page the window has just turned to may not have caught up with the flight yet.
    if (m_stale) {
        // Cleared before the call because refresh() sets it again if the page is still hidden, and
        // clearing it afterwards would lose that mark.
        m_stale = false;
        refresh();
    }
    m_controls->takeFocus();
}

// Pushes the whole of the store's state into the page each time, whichever signal called, so no
// signal needs to say what changed.
void LiveView::refresh()
{
    const LiveState &state = m_store.state();
    // Once the drone is coming down or is down, the question no longer applies.
    if (m_landConfirmation && !canLand(state.phase))
        m_landConfirmation->dismiss();
    // isVisible() is also false when an ancestor is hidden. A view without a parent is refreshed
    // whether visible or not.
    if (parentWidget() && !isVisible()) {
        m_stale = true;
        return;
    }
    const SafetySettings &limits = m_store.limitsInForce();
    const LivePicture &picture = m_store.picture();
    const bool live = picture.kind() == LivePicture::Kind::live;
    // Before the first state from the server, what the store holds is not its picture: the
    // page shows a drone on its pad with nothing known of it, and no figures.
    const bool nothingKnown = picture.kind() == LivePicture::Kind::none;
    // Both choices are lasting objects, so the reference binds to one of them without a copy.
    const LiveState &shown = nothingKnown ? nothingKnownState() : state;
    m_header->setState(shown, limits);
    m_header->setNotLive(
        live ? std::nullopt
             : std::optional<PictureTexts::Headline>(PictureTexts::headline(picture)));
    m_header->setContactLost(m_store.lostContactSince());
    m_mapPanel->setPlanOnly(nothingKnown);
    m_mapPanel->setState(shown, limits);
    // The drone counts as stale for either reason: contact is lost, or the picture is of a kind
    // other than live.
    m_mapPanel->setDroneStale(m_store.contact().lost() || !live);
    if (nothingKnown)
        m_telemetry->showNothingKnown();
    else
        m_telemetry->setState(state, limits);
    m_telemetry->setWayHome(nothingKnown ? std::nullopt : m_store.wayHome());
    // Only a stale picture is dimmed. With nothing known there are no figures to tone down, and a
    // live picture lifts the dimming again.
    Dimming::setDimmed(m_telemetry, picture.kind() == LivePicture::Kind::stale);
    // The controls get the user's settings, whereas the header, map and telemetry above get the
    // limits in force.
    m_controls->setState(shown, m_store.settings());
    // The card is filled before it is shown. Without a visitor it keeps its last contents, hidden.
    if (shown.visitor)
        m_visitorCard->setVisitor(*shown.visitor, shown.camera(shown.visitor->cameraId));
    m_visitorCard->setVisible(shown.visitor.has_value());
    m_log->setNotices(shown.notices);
}

// The state is built once, on the first call, and lives until the program ends, which lets
// refresh() hold a reference to it. Its notices are cleared so that the log shows its placeholder
// and not the initial state's lines.
const LiveState &LiveView::nothingKnownState() const
{
    static const LiveState docked = [] {
        LiveState state = LiveState::initial();
        state.notices.clear();
        return state;
    }();
    return docked;
}

// At 1000 wide the navy column is 670, which leaves 606 between sides of 32. Titles needing up to
// 606 keep those sides; wider ones get 24 either side and so 622. The test uses the wide padding,
// not the margins now set, so the result depends on the width and the titles alone and cannot flip
// back and forth.
void LiveView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int column = width() - rightColumnWidth;
    const bool roomy = column - leftPadding.left() - leftPadding.right()
                       >= m_mapPanel->timelineWidth();
    const int side = roomy ? leftPadding.left() : narrowLeftSide;
    m_leftColumn->setContentsMargins(side, leftPadding.top(), side, leftPadding.bottom());
}

void LiveView::showEvent(QShowEvent *)
{
    if (!m_stale)
        return;
    m_stale = false;
    // Qt marks a widget visible before it delivers the show event, so this call gets past the
    // check for a hidden page.
    refresh();
}

// A second press while the question is open does nothing, nor does one that arrives when the drone
// is already landing or down. If the flight reaches that point later, refresh() withdraws the
// question.
void LiveView::confirmLand()
{
    if (m_landConfirmation || !canLand(m_store.state().phase))
        return;
    auto *question = new ConfirmOverlay(
        {.lead = u"Land the drone "_s,
         .emphasis = u"where it is now"_s,
         .tail = u"?"_s,
         .message = u"It will come down on the spot, not on its pad. Use this only if something "
                    u"is wrong."_s,
         .confirm = u"Land now"_s,
         .cancel = u"Cancel"_s},
        SBButtonStyle::Kind::danger, this);
    question->setObjectName(u"landConfirmation"_s);
    // The command goes out only from this signal, so cancelling or dismissing the question sends
    // nothing from here. With `this` as context, the connection ends if the view is destroyed
    // first.
    connect(question, &ConfirmOverlay::confirmed, this, [this] { m_store.send(Command::land); });
    m_landConfirmation = question;
}
