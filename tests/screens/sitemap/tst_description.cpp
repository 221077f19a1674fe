/*
 * Fixes the sentence that puts a live state into words, and checks that the map offers that same
 * sentence as its accessible description. A small builder makes the states, a table pairs them
 * with complete sentences, and a last test follows the description on the map itself as a replay
 * is set and taken away.
 */
#include "screens/sitemap/SiteMap.h"
#include "screens/sitemap/SiteMapDescription.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The drone always stands at (40, 40), so for a visitor at x = 40 the distance is simply the
// difference in y. Whether the visitor is inside is passed in, not worked out from the position.
LiveState state(Phase phase, double altitude, std::optional<P> visitor, bool inside = true)
{
    LiveState s = LiveState::initial();
    s.phase = phase;
    s.drone.pos = P{40, 40};
    s.drone.altitude = altitude;
    if (visitor)
        s.visitor = Visitor{*visitor, u"Unknown person"_s, 0.9, u"driveway"_s, inside, {}};
    return s;
}

} // namespace

Q_DECLARE_METATYPE(LiveState)

// The live map reads to a screen reader as one image with a few words on the flight.
class SiteMapDescriptionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theWordsSayWhereTheDroneIs_data();
    void theWordsSayWhereTheDroneIs();
    void theMapCarriesThemAndAReplayDoesNot();
};

void SiteMapDescriptionTest::theWordsSayWhereTheDroneIs_data()
{
    QTest::addColumn<LiveState>("live");
    QTest::addColumn<QString>("words");

    QTest::newRow("docked") << state(Phase::docked, 0, std::nullopt) << u"Drone on its pad"_s;
    QTest::newRow("alert waiting") << state(Phase::awaitingApproval, 0, P{40, 25})
                                   << u"Drone on its pad, visitor inside your boundary"_s;
    // Both figures are rounded to whole metres: the altitude of 14.6 goes up to 15, the distance
    // of 40 - 24.8 = 15.2 goes down to 15.
    QTest::newRow("following") << state(
        Phase::following, 14.6,
        P{40, 24.8}) << u"Drone following at 15 m, 15 m from the visitor, inside your boundary"_s;
    QTest::newRow("visitor gone out")
        << state(Phase::holding, 15, P{40, 10}, false)
        << u"Drone holding position at 15 m, 30 m from the visitor, outside your boundary"_s;
    QTest::newRow("coming home alone")
        << state(Phase::returning, 12, std::nullopt) << u"Drone coming home at 12 m"_s;
}

void SiteMapDescriptionTest::theWordsSayWhereTheDroneIs()
{
    QFETCH(LiveState, live);
    QFETCH(QString, words);
    QCOMPARE(SiteMapDescription::of(live), words);
}

void SiteMapDescriptionTest::theMapCarriesThemAndAReplayDoesNot()
{
    SiteMap map(nullptr);
    const LiveState following = state(Phase::following, 15, P{40, 25});
    map.setState(following, Settings());
    QCOMPARE(map.accessibleDescription(), SiteMapDescription::of(following));

    map.setReplay(MissionRecord());
    QVERIFY(map.accessibleDescription().isEmpty());
    // Ending the replay brings the words back without another setState(), so the map must keep the
    // live state while a replay covers it.
    map.setReplay(std::nullopt);
    QCOMPARE(map.accessibleDescription(), SiteMapDescription::of(following));
}

QTEST_MAIN(SiteMapDescriptionTest)
#include "tst_description.moc"
