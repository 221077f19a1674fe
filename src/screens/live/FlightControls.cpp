/*
 * Shows the flight commands that fit the drone's phase and sends them to the store. setState works
 * out from the phase what is to be shown and turned on, has keepFocus move the keyboard focus off
 * a control about to go, and then applies the changes. takeFocus brings the focus in from outside;
 * when Hold is off it settles on another control and remembers that in m_waitingForHold, so a
 * later setState can pass the focus on.
 */
#include "screens/live/FlightControls.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/Eyebrow.h"
#include "design/components/SBButton.h"
#include "design/components/StyledText.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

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
    // Land goes to landRequested and not straight to the store, unlike Return home.
    connect(m_land, &SBButton::clicked, this, &FlightControls::landRequested);
    connect(m_simulate, &SBButton::clicked, this, [this] { m_store.simulate(Scenario::driveway); });
}

// The focusable controls from top to bottom, with whether each will be usable. The flags are
// joined with shown.buttons because they can be true on their own: while docked, returnHome and
// land are both true though their group is hidden.
QList<std::pair<QWidget *, bool>> FlightControls::stops(const Shown &shown) const
{
    return {{m_hold, shown.buttons && shown.hold},
            {m_returnHome, shown.buttons && shown.returnHome},
            {m_land, shown.buttons && shown.land},
            {m_simulate, shown.simulate}};
}

// Does nothing unless the focus is on a control that is about to go. The search runs down from it
// first, then up from its nearest neighbour, and ends at the fallback. When the drone starts
// returning, focus on Return home goes to Land; when it starts landing, no control is left and the
// fallback gets it.
void FlightControls::keepFocus(const Shown &shown)
{
    QWidget *focused = QApplication::focusWidget();
    const QList<std::pair<QWidget *, bool>> controls = stops(shown);
    const auto at = std::find_if(controls.cbegin(), controls.cend(),
                                 [focused](const auto &stop) { return stop.first == focused; });
    if (at == controls.cend() || at->second)
        return;
    QWidget *next = nullptr;
    for (auto it = at + 1; it != controls.cend() && !next; ++it)
        next = it->second ? it->first : nullptr;
    for (auto it = std::make_reverse_iterator(at); it != controls.crend() && !next; ++it)
        next = it->second ? it->first : nullptr;
    if (!next)
        next = m_fallback;
    if (!next)
        return;
    // The one it goes to may be about to be shown or turned on.
    if (next == m_simulate)
        m_simulate->show();
    else if (next != m_fallback) {
        m_buttons->show();
        next->setEnabled(true);
    }
    next->setFocus(Qt::OtherFocusReason);
}

void FlightControls::setState(const LiveState &state, const Settings &settings)
{
    const Phase phase = state.phase;
    const bool flying = airborne(phase);
    m_holding = phase == Phase::holding;
    // While following, all three flight buttons are on; while returning, Land alone; while
    // landing, none.
    const Shown shown{
        .buttons = flying,
        .hold = m_holding || phase == Phase::enRoute || phase == Phase::following,
        .returnHome = phase != Phase::returning && phase != Phase::landing,
        .land = phase != Phase::landing,
        .simulate = !settings.linkMode && phase == Phase::docked,
    };
    // This has to come before the changes below, since Qt moves the focus on by itself once the
    // focused widget is hidden or disabled.
    keepFocus(shown);

    m_buttons->setVisible(flying);
    if (flying) {
        m_hold->setText(m_holding ? u"Resume following"_s : u"Hold position"_s);
        m_hold->setButtonStyle(
            wide(m_holding ? SBButtonStyle::Kind::primary : SBButtonStyle::Kind::secondary));
        m_hold->setEnabled(shown.hold);
        m_returnHome->setEnabled(shown.returnHome);
        m_land->setEnabled(shown.land);
    }

    m_note->setVisible(!flying);
    if (!flying)
        setTextIfChanged(m_note, phase == Phase::awaitingApproval
                                     ? u"Approve or ignore the alert to continue."_s
                                     : u"Nothing to control \u2014 the drone launches only after "
                                       u"you approve an alert."_s);
    m_simulate->setVisible(shown.simulate);

    // The focus moves to Hold only if it still rests on the control takeFocus chose, so a user who
    // has moved on is left alone. The wait ends when Hold comes on, the flight ends or the focus
    // has gone elsewhere.
    if (m_waitingForHold) {
        if (flying && shown.hold && QApplication::focusWidget() == m_waitingForHold)
            m_hold->setFocus(Qt::OtherFocusReason);
        if (!flying || shown.hold || QApplication::focusWidget() != m_waitingForHold)
            m_waitingForHold.clear();
    }
}

void FlightControls::takeFocus()
{
    m_waitingForHold.clear();
    // isVisibleTo leaves out whether this widget itself is on screen yet, so the choice also works
    // before the page is shown.
    if (m_hold->isVisibleTo(this) && m_hold->isEnabled()) {
        m_hold->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QWidget *control : {m_returnHome, m_land, m_simulate}) {
        if (control->isVisibleTo(this) && control->isEnabled()) {
            control->setFocus(Qt::OtherFocusReason);
            // Waiting makes sense only with the flight buttons shown; focus on the simulate button
            // while docked is final.
            if (m_buttons->isVisibleTo(this))
                m_waitingForHold = control;
            return;
        }
    }
    if (m_fallback)
        m_fallback->setFocus(Qt::OtherFocusReason);
}

void FlightControls::setFocusFallback(QWidget *fallback)
{
    m_fallback = fallback;
}

// The choice rests on the phase last given to setState. The click itself changes neither m_holding
// nor the label; both wait for the next state.
void FlightControls::holdOrResume()
{
    m_store.send(m_holding ? Command::resume : Command::hold);
}
