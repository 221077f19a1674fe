/*
 * Offers the flight commands that fit the current phase and sends them to the store. Each
 * setState() call decides from the phase which parts are visible and enabled; a click changes
 * nothing here by itself, so the buttons take their new look when the next state arrives. Landing
 * is the exception among the commands: it only emits landRequested() and leaves the sending to
 * whoever confirms it.
 */
#include "screens/live/FlightControls.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/Eyebrow.h"
#include "design/components/SBButton.h"
#include "design/components/StyledText.h"
#include "store/AppStore.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// CONTROLS
// 14
// [ Hold position ]   wide buttons, 8 apart
// [ Return home   ]
// [ Land now…     ]
namespace {

constexpr int sectionGap = 14;
constexpr int buttonSpacing = SBMetrics::space8;
constexpr qreal noteSize = 12.5;

constexpr SBButtonStyle wide(SBButtonStyle::Kind kind)
{
    return {kind, true};
}

} // namespace

// The three flight buttons are children of m_buttons, so hiding that one widget hides them
// together. It must be declared before them in the class, because members are initialised in that
// order and they take it as their parent.
FlightControls::FlightControls(AppStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_buttons(new QWidget(this))
    , m_hold(new SBButton(wide(SBButtonStyle::Kind::secondary), u"Hold position"_s, m_buttons))
    , m_returnHome(new SBButton(wide(SBButtonStyle::Kind::primary), u"Return home"_s, m_buttons))
    , m_land(new SBButton(wide(SBButtonStyle::Kind::danger), u"Land now\u2026"_s, m_buttons))
    , m_note(styledText(QString(), SBFont::text(noteSize), SB::muted, this, Wrap::yes))
    , m_simulate(new SBButton(wide(SBButtonStyle::Kind::quiet), u"Simulate a visitor"_s, this))
{
    m_hold->setObjectName(u"holdButton"_s);
    m_returnHome->setObjectName(u"returnHomeButton"_s);
    m_land->setObjectName(u"landButton"_s);
    m_note->setObjectName(u"controlsNote"_s);
    m_simulate->setObjectName(u"simulateButton"_s);

    auto *buttons = new QVBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(buttonSpacing);
    buttons->addWidget(m_hold);
    buttons->addWidget(m_returnHome);
    buttons->addWidget(m_land);

    // Hidden parts take no room and no spacing, so the page closes up around what is shown.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sectionGap);
    column->addWidget(new Eyebrow(u"Controls"_s, Surface::light, this));
    column->addWidget(m_buttons);
    column->addWidget(m_note);
    column->addWidget(m_simulate);

    connect(m_hold, &SBButton::clicked, this, &FlightControls::holdOrResume);
    connect(m_returnHome, &SBButton::clicked, this, [this] { m_store.send(Command::returnHome); });
    connect(m_land, &SBButton::clicked, this, &FlightControls::landRequested);
    connect(m_simulate, &SBButton::clicked, this, [this] { m_store.simulate(Scenario::driveway); });
}

void FlightControls::setState(const LiveState &state, const Settings &settings)
{
    const Phase phase = state.phase;
    const bool flying = airborne(phase);
    // Kept for holdOrResume(), so that a click sends the command the button's label showed, both
    // being taken from the same state.
    m_holding = phase == Phase::holding;

    m_buttons->setVisible(flying);
    // On the ground the buttons are hidden, so their text and enabling may stay out of date; the
    // first airborne state sets them all again before they matter.
    if (flying) {
        m_hold->setText(m_holding ? u"Resume following"_s : u"Hold position"_s);
        m_hold->setButtonStyle(
            wide(m_holding ? SBButtonStyle::Kind::primary : SBButtonStyle::Kind::secondary));
        // Holding keeps the button on, because it is then the way to resume. Otherwise only the
        // way out and the following can be paused; in launching, returning or landing it is off.
        m_hold->setEnabled(m_holding || phase == Phase::enRoute || phase == Phase::following);
        // Landing can still be asked for while the drone is returning, but neither button works
        // once it is landing.
        m_returnHome->setEnabled(phase != Phase::returning && phase != Phase::landing);
        m_land->setEnabled(phase != Phase::landing);
    }

    m_note->setVisible(!flying);
    if (!flying)
        setTextIfChanged(m_note, phase == Phase::awaitingApproval
                                     ? u"Approve or ignore the alert to continue."_s
                                     : u"Nothing to control \u2014 the drone launches only after "
                                       u"you approve an alert."_s);
    // Shown only on the pad and outside link mode. While an alert awaits approval the drone is
    // also on the ground, but the button is hidden, so no second visit is started from here.
    m_simulate->setVisible(!settings.linkMode && phase == Phase::docked);
}

void FlightControls::holdOrResume()
{
    m_store.send(m_holding ? Command::resume : Command::hold);
}
