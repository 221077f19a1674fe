/*
 * Turns clicks into calls on the store and sets the buttons from the state that comes back. A menu
 * choice plays a scenario and the arm button flips the armed state, but neither touches the
 * widgets itself: the new text and style arrive through setState, which the page calls.
 */
#include "screens/overview/OverviewControls.h"

#include "design/SBMetrics.h"
#include "design/components/PullDownButton.h"
#include "design/components/SBButton.h"
#include "model/Scenario.h"
#include "store/AppStore.h"

#include <QHBoxLayout>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int spacing = SBMetrics::space8;

SBButtonStyle armStyle(bool armed)
{
    return {.kind = armed ? SBButtonStyle::Kind::secondary : SBButtonStyle::Kind::primary};
}

QString armText(bool armed)
{
    return armed ? u"Disarm"_s : u"Arm system"_s;
}

} // namespace

OverviewControls::OverviewControls(AppStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_simulate(new PullDownButton(u"Simulate a visitor"_s, this))
    , m_arm(new SBButton(armStyle(store.state().armed), armText(store.state().armed), this))
{
    for (const Scenario scenario : allCases<Scenario>()) {
        // The lambda holds its own copy of the scenario, because the loop variable is gone by the
        // time the entry is chosen.
        m_simulate->menu()->addAction(title(scenario).toString(), this,
                                      [this, scenario] { m_store.simulate(scenario); });
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    row->addWidget(m_simulate, 0, Qt::AlignVCenter);
    row->addWidget(m_arm, 0, Qt::AlignVCenter);
    // The wanted value is worked out at the click, from the store's state at that moment.
    connect(m_arm, &SBButton::clicked, this, [this] { m_store.setArmed(!m_store.state().armed); });
}

void OverviewControls::setState(const LiveState &state, const Settings &settings)
{
    m_simulate->setHidden(settings.linkMode);
    m_simulate->setEnabled(state.phase == Phase::docked);
    m_arm->setText(armText(state.armed));
    m_arm->setButtonStyle(armStyle(state.armed));
}
