/*
 * Sends a LiveState through Json::encode in its wire form and back through Link::decoder, then
 * checks what the bounds on lists, texts and positions have left of it. Most checks are table
 * driven: a _data slot builds the states to send and the results to expect, and its partner runs
 * them through received(). Every state starts from trackingState() and differs from it only where
 * a test changes it. The last pair goes a step further and calls WireBounds::keepPlaces on the
 * decoded state, with an earlier state to fall back on.
 */
#include "link/Link.h"
#include "link/WireBounds.h"
#include "model/TextBounds.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Distinct points, all of them on the grounds.
QList<P> points(qsizetype count)
{
    // No two points are equal, so a comparison shows which end of a list was cut. With 100'000
    // points the last 1000 begin at (99, 49.5).
    QList<P> list;
    list.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        list.append({i / 1000.0, i / 2000.0});
    return list;
}

QList<Notice> notices(qsizetype count)
{
    const QDateTime first(QDate(2024, 6, 10), QTime(5, 0), Qt::UTC);
    QList<Notice> list;
    for (qsizetype i = 0; i < count; ++i)
        list.append(Notice::make(u"Line %1"_s.arg(i), Notice::Level::info, first.addSecs(-i)));
    return list;
}

// The cameras differ only in their id, which is enough to tell which of them were kept. The demo
// site must have at least one camera, as front() needs a list that is not empty.
QList<CameraInfo> cameras(qsizetype count)
{
    QList<CameraInfo> list;
    for (qsizetype i = 0; i < count; ++i) {
        CameraInfo camera = Site::demo().cameras.front();
        camera.id = u"cam-%1"_s.arg(i);
        list.append(camera);
    }
    return list;
}

// The visitor has to be set here, because the tests write through s.visitor-> without checking it.
LiveState trackingState()
{
    LiveState state = LiveState::initial();
    state.phase = Phase::following;
    state.missionId = u"M-42"_s;
    state.visitor = Visitor{{40, 30}, u"Unknown person"_s, 0.9, u"drive"_s, true, {}};
    return state;
}

// What the link makes of a state that went over the wire.
Decoded<LiveState> received(const LiveState &sent)
{
    // Encoding and decoding are tested as one, so a cut list or text does not tell which of the
    // two did the cutting.
    return Link::decoder(Json::encode(sent, JsonForm::wire));
}

} // namespace

// Qt Test finds the rows for a slot by its name with _data added, so the two have to be renamed
// together.
class WireBoundsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsAreCutToTheirBoundsFromTheRightEnd_data();
    void listsAreCutToTheirBoundsFromTheRightEnd();
    void boundaryPastAThousandPointsRefusesTheState_data();
    void boundaryPastAThousandPointsRefusesTheState();
    void textsAreCutToTheirLengths_data();
    void textsAreCutToTheirLengths();
    void pointsThatAreNoPlaceAreDroppedFromTrailsAndTheBoundary();
    void aPositionThatIsNoPlaceKeepsItsLastGoodValue_data();
    void aPositionThatIsNoPlaceKeepsItsLastGoodValue();
};

// The end that is kept depends on the order of the list. Trails run from oldest to newest and keep
// their tail, while notices run from newest to oldest and keep their head.
void WireBoundsTest::listsAreCutToTheirBoundsFromTheRightEnd_data()
{
    QTest::addColumn<LiveState>("sent");
    QTest::addColumn<LiveState>("kept");

    const LiveState base = trackingState();
    // Works on a copy, so base stays as it was and no row sees another row's change.
    auto with = [&base](auto change) {
        LiveState state = base;
        change(state);
        return state;
    };
    const QList<P> longTrail = points(100'000);
    const QList<P> newest = longTrail.last(WireBounds::maxTrailPoints);

    // Every list is exactly as long as it may be and must come back whole, which catches a bound
    // that is one too small.
    const LiveState full = with([](LiveState &s) {
        s.drone.trail = points(1000);
        s.visitor->trail = points(1000);
        s.notices = notices(200);
        s.site.cameras = cameras(64);
        s.site.boundary = points(1000);
    });
    QTest::newRow("all at their bounds") << full << full;
    QTest::newRow("drone trail of 10^5 points keeps the newest 1000")
        << with([&](LiveState &s) { s.drone.trail = longTrail; })
        << with([&](LiveState &s) { s.drone.trail = newest; });
    QTest::newRow("visitor trail of 10^5 points keeps the newest 1000")
        << with([&](LiveState &s) { s.visitor->trail = longTrail; })
        << with([&](LiveState &s) { s.visitor->trail = newest; });
    // Index 0, the point (0, 0), is the one that goes; indexes 1 to 1000 stay.
    const QList<P> oneOver = points(1001);
    QTest::newRow("one point over drops the oldest")
        << with([&](LiveState &s) { s.drone.trail = oneOver; })
        << with([&](LiveState &s) { s.drone.trail = oneOver.sliced(1); });
    const QList<Notice> log = notices(201);
    QTest::newRow("201 notices keep the newest 200")
        << with([&](LiveState &s) { s.notices = log; })
        << with([&](LiveState &s) { s.notices = log.first(200); });
    // Cameras have no age, so the list simply keeps its head and loses cam-64.
    const QList<CameraInfo> grid = cameras(65);
    QTest::newRow("65 cameras keep the first 64")
        << with([&](LiveState &s) { s.site.cameras = grid; })
        << with([&](LiveState &s) { s.site.cameras = grid.first(64); });
}

void WireBoundsTest::listsAreCutToTheirBoundsFromTheRightEnd()
{
    QFETCH(LiveState, sent);
    QFETCH(LiveState, kept);

    const Decoded<LiveState> decoded = received(sent);
    // The message may be built even when the check passes, so error() is asked for only when there
    // is one.
    QVERIFY2(decoded.ok(), qPrintable(decoded.ok() ? QString() : decoded.error().description()));
    QCOMPARE(decoded.value(), kept);
}

// Unlike a trail, a boundary that is too long is not shortened: the whole state is refused. An
// empty description marks a row that must be accepted.
void WireBoundsTest::boundaryPastAThousandPointsRefusesTheState_data()
{
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<QString>("description");

    QTest::newRow("1000") << qsizetype(1000) << QString();
    // The bound itself is allowed, so 1001 is the first count refused. The text names the field by
    // its path and gives the count without digit grouping.
    QTest::newRow("1001") << qsizetype(
        1001) << u"site.boundary: 1001 points, more than the 1000 a boundary may have."_s;
    QTest::newRow("10^5") << qsizetype(100'000)
                          << u"site.boundary: 100000 points, more than the 1000 a boundary may "
                             u"have."_s;
}

void WireBoundsTest::boundaryPastAThousandPointsRefusesTheState()
{
    QFETCH(qsizetype, count);
    QFETCH(QString, description);

    LiveState sent = trackingState();
    sent.site.boundary = points(count);
    const Decoded<LiveState> decoded = received(sent);
    if (description.isEmpty()) {
        QVERIFY(decoded.ok());
        QCOMPARE(decoded.value().site.boundary, sent.site.boundary);
    } else {
        QVERIFY(!decoded.ok());
        QCOMPARE(decoded.error().description(), description);
    }
}

void WireBoundsTest::textsAreCutToTheirLengths_data()
{
    QTest::addColumn<LiveState>("sent");
    QTest::addColumn<LiveState>("kept");

    const QString endless(1'000'000, u'w');
    // The ellipsis counts towards the length: nameLength - 1 letters and one character make
    // exactly nameLength. With a bound of 5, "wwwwwwww" would become "wwww…".
    const QString name = QString(TextBounds::nameLength - 1, u'w') + u'\u2026';
    const QString line = QString(TextBounds::noticeLength - 1, u'w') + u'\u2026';
    const auto with = [](auto change) {
        LiveState state = trackingState();
        change(state);
        return state;
    };
    QTest::newRow("visitor's label") << with([&](LiveState &s) { s.visitor->label = endless; })
                                     << with([&](LiveState &s) { s.visitor->label = name; });
    QTest::newRow("camera's name") << with([&](LiveState &s) { s.site.cameras[1].name = endless; })
                                   << with([&](LiveState &s) { s.site.cameras[1].name = name; });
    QTest::newRow("site's name") << with([&](LiveState &s) { s.site.name = endless; })
                                 << with([&](LiveState &s) { s.site.name = name; });
    const QList<Notice> log = notices(3);
    // Only the middle one of three notices is too long, so its neighbours must come through
    // unchanged.
    QTest::newRow("a notice") << with([&](LiveState &s) {
        s.notices = log;
        s.notices[1].text = endless;
    }) << with([&](LiveState &s) {
        s.notices = log;
        s.notices[1].text = line;
    });
    // A text that just fits gets no ellipsis, so the cut may start only above the bound.
    const QString atTheBound(TextBounds::nameLength, u'a');
    QTest::newRow("a label at its length")
        << with([&](LiveState &s) { s.visitor->label = atTheBound; })
        << with([&](LiveState &s) { s.visitor->label = atTheBound; });
}

void WireBoundsTest::textsAreCutToTheirLengths()
{
    QFETCH(LiveState, sent);
    QFETCH(LiveState, kept);
    const Decoded<LiveState> decoded = received(sent);
    QVERIFY(decoded.ok());
    // Whole states are compared, so shortening one text must leave every other field alone.
    QCOMPARE(decoded.value(), kept);
}

void WireBoundsTest::pointsThatAreNoPlaceAreDroppedFromTrailsAndTheBoundary()
{
    constexpr double largest = std::numeric_limits<double>::max();
    const QList<P> good{{10, 10}, {20, 12}, {30, 14}};
    // The list becomes good, stray, stray, good, good, stray, which puts bad points side by side
    // and at the end. All are finite numbers, so a test for infinity alone would let them through.
    // In two of them only one coordinate is out of range.
    QList<P> stray = good;
    stray.insert(1, {largest, largest});
    stray.insert(2, {0, -200'000});
    stray.append({-largest, 5});
    LiveState sent = trackingState();
    sent.drone.trail = stray;
    sent.visitor->trail = stray;
    sent.site.boundary = stray;

    const Decoded<LiveState> decoded = received(sent);
    QVERIFY(decoded.ok());
    QCOMPARE(decoded.value().drone.trail, good);
    QCOMPARE(decoded.value().visitor->trail, good);
    // For the boundary too, stray points are dropped and the rest keep their order; they do not
    // make the state refused.
    QCOMPARE(decoded.value().site.boundary, good);
}

void WireBoundsTest::aPositionThatIsNoPlaceKeepsItsLastGoodValue_data()
{
    QTest::addColumn<LiveState>("previous");
    QTest::addColumn<LiveState>("sent");
    QTest::addColumn<LiveState>("kept");

    constexpr P stray{std::numeric_limits<double>::max(), -1e308};
    const LiveState before = trackingState();
    const auto with = [&](auto change) {
        LiveState state = before;
        change(state);
        return state;
    };
    // The drone and the visitor move to new, good positions. A row can then tell one field falling
    // back from the whole state being replaced by the previous one.
    const auto moved = [&](auto change) {
        LiveState state = before;
        state.drone.pos = {50, 50};
        state.visitor->pos = {45, 20};
        change(state);
        return state;
    };
    QTest::newRow("all good") << before << moved([](LiveState &) {}) << moved([](LiveState &) {});
    // Only the drone goes back to where it was; the visitor keeps its new position (45, 20).
    QTest::newRow("the drone") << before << moved([&](LiveState &s) { s.drone.pos = stray; })
                               << moved([&](LiveState &s) { s.drone.pos = before.drone.pos; });
    QTest::newRow("the visitor") << before << moved([&](LiveState &s) {
        s.visitor->pos = stray;
    }) << moved([&](LiveState &s) { s.visitor->pos = before.visitor->pos; });
    // The previous state has no visitor to take a position from, so the pad stands in.
    QTest::newRow("a visitor new to the picture")
        << with([](LiveState &s) { s.visitor.reset(); })
        << moved([&](LiveState &s) { s.visitor->pos = stray; })
        << moved([&](LiveState &s) { s.visitor->pos = before.site.pad; });
    QTest::newRow("the pad") << before << moved([&](LiveState &s) { s.site.pad = stray; })
                             << moved([](LiveState &) {});
    QTest::newRow("a camera") << before
                              << moved([&](LiveState &s) { s.site.cameras[2].pos = stray; })
                              << moved([](LiveState &) {});
    // Cameras are matched by id and not by index. "porch" is unknown to the previous state, so it
    // gets the pad's position and not that of the camera that was third before.
    QTest::newRow("a camera new to the picture") << before << moved([&](LiveState &s) {
        s.site.cameras[2].id = u"porch"_s;
        s.site.cameras[2].pos = stray;
    }) << moved([&](LiveState &s) {
        s.site.cameras[2].id = u"porch"_s;
        s.site.cameras[2].pos = before.site.pad;
    });
    QTest::newRow("the plan's size")
        << before << moved([&](LiveState &s) { s.site.size = stray; }) << moved([](LiveState &) {});
}

void WireBoundsTest::aPositionThatIsNoPlaceKeepsItsLastGoodValue()
{
    QFETCH(LiveState, previous);
    QFETCH(LiveState, sent);
    QFETCH(LiveState, kept);
    Decoded<LiveState> decoded = received(sent);
    QVERIFY(decoded.ok());
    LiveState state = std::move(decoded).value();
    // Changes the state in place and needs the previous one, which the decoder is not given.
    // Decoding must therefore succeed even with a stray position.
    WireBounds::keepPlaces(state, previous);
    QCOMPARE(state, kept);
}

// Runs with a core application and no GUI, so no display is needed.
QTEST_GUILESS_MAIN(WireBoundsTest)
#include "tst_wire_bounds.moc"
