#include "SimulatorRig.h"
#include "model/WayHome.h"

#include <QSet>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The store steps the simulator in slices of this size.
constexpr double slice = 0.05;

qsizetype gusts(const Simulator &sim)
{
    return std::count_if(sim.missionNotices().cbegin(), sim.missionNotices().cend(),
                         [](const Notice &notice) { return notice.text.startsWith(u"Gust of "); });
}

} // namespace

// The time to home the live page shows, held against the demo's own flights: each scenario is
// flown again and again, the drone sent home a second later each time, from take-off to a
// minute of following, and the estimate made at that moment compared with the time the
// simulator then takes to come home and land. A gust pushes the drone off its line at a
// moment no estimate can know, so a way home that a gust crosses, or that starts while the
// drone still rides one out, is not held to the estimate.
class WayHomeFlownTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theEstimateIsWithinATenthOfTheFlightHome_data();
    void theEstimateIsWithinATenthOfTheFlightHome();
};

void WayHomeFlownTest::theEstimateIsWithinATenthOfTheFlightHome_data()
{
    QTest::addColumn<Scenario>("scenario");
    for (const Scenario scenario : allCases<Scenario>())
        QTest::newRow(qPrintable(rawValue(scenario).toString())) << scenario;
}

void WayHomeFlownTest::theEstimateIsWithinATenthOfTheFlightHome()
{
    QFETCH(Scenario, scenario);
    QSet<Phase> phases;
    int measured = 0;
    for (double afterApproval = 1; afterApproval <= 60; ++afterApproval) {
        SimulatorRig rig;
        rig.trigger(scenario);
        rig.send(Command::approve);
        rig.run(afterApproval, slice);
        const LiveState &state = rig.sim.state();
        QVERIFY(airborne(state.phase) && state.phase != Phase::returning);
        const bool ridingAGust = state.gustKmh > 0;
        const qsizetype gustsBefore = gusts(rig.sim);
        const Phase phase = state.phase;

        const double estimate = WayHome::secondsToComeHome(state, rig.sim.settings());
        rig.send(Command::returnHome);
        const QDateTime sent = rig.clock;
        QVERIFY(rig.runUntil([&rig] { return !rig.records.isEmpty(); }, 120, slice));
        QCOMPARE(rig.records.front().outcome, Outcome::returnedByYou);
        if (ridingAGust || gusts(rig.sim) > gustsBefore)
            continue;
        const double flown = sent.msecsTo(rig.clock) / 1000.0;
        QVERIFY2(std::abs(estimate - flown) <= 0.1 * flown,
                 qPrintable(u"sent home %1 s after the approval: estimated %2 s, flown in %3 s"_s
                                .arg(afterApproval)
                                .arg(estimate)
                                .arg(flown)));
        phases.insert(phase);
        ++measured;
    }
    // Gusts come every 18 to 35 s, so about a fifth of the ways home are flown in still air:
    // from take-off, the way out and following alike.
    QVERIFY2(measured >= 10, qPrintable(QString::number(measured)));
    QCOMPARE(phases, (QSet<Phase>{Phase::launching, Phase::enRoute, Phase::following}));
}

QTEST_GUILESS_MAIN(WayHomeFlownTest)
#include "tst_way_home.moc"
