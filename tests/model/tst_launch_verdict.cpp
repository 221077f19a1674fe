/*
 * Checks that LaunchVerdict turns the live state, the limits and the link's health into an ordered
 * list of reasons, and that the first reason gives the verdict its level and text. Each row of the
 * first test carries a function that edits a fresh initial state and default limits, so a row
 * states only how it differs from calm. Whole lists are compared, so a missing, extra or misplaced
 * reason fails the row. The second test builds verdicts straight from reasons and needs no state.
 */
#include "model/LaunchVerdict.h"

#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

using Level = LaunchVerdict::Level;
using Reason = LaunchVerdict::Reason;
using Change = std::function<void(LiveState &, SafetySettings &)>;

// Qt Test keeps column values by metatype. Registering the function type lets a row hold code that
// is run later, in the test body.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(LaunchVerdict::Level)
Q_DECLARE_METATYPE(LinkHealth)
Q_DECLARE_METATYPE(QList<Reason>)

namespace {

// Calm on the pad: 9 km/h against the default 30, 92 % against a return level of 30, every
// camera online, a strong signal.
const Change calm = [](LiveState &, SafetySettings &) {};

// Returns a list and not a single reason, so it can stand as a row's whole expectation or be
// joined to another list with +.
QList<Reason> noGo(const QString &text)
{
    return {{Level::noGo, text}};
}

QList<Reason> caution(const QString &text)
{
    return {{Level::caution, text}};
}

// An id that no camera has changes nothing and reports nothing; the row then fails because its
// expected reason is absent.
void setCameraOnline(LiveState &state, const QString &id, bool online)
{
    for (CameraInfo &camera : state.site.cameras) {
        if (camera.id == id)
            camera.online = online;
    }
}

} // namespace

// Joins the reasons as "no-go: ... | caution: ...", in the char pointer form Qt Test uses for
// failure messages. An empty list gives an empty string.
inline char *toString(const QList<Reason> &reasons)
{
    QStringList lines;
    for (const Reason &reason : reasons) {
        const char *level = reason.level == Level::noGo      ? "no-go"
                            : reason.level == Level::caution ? "caution"
                                                             : "ready";
        lines << QString::fromLatin1(level) + u": "_s + reason.text;
    }
    // The UTF-8 buffer is a temporary that ends with this statement, so the caller gets a heap
    // copy, to be released with delete[].
    return qstrdup(lines.join(u" | "_s).toUtf8().constData());
}

// The verdict beside every launch decision, worked out from the live state, the limits in
// force and the link's health.
class LaunchVerdictTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachStateGivesItsReasonsInOrder_data();
    void eachStateGivesItsReasonsInOrder();
    void theFirstReasonSpeaksForTheVerdict_data();
    void theFirstReasonSpeaksForTheVerdict();
};

void LaunchVerdictTest::eachStateGivesItsReasonsInOrder_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<LinkHealth>("link");
    QTest::addColumn<QList<Reason>>("reasons");

    const LinkHealth fresh{0.0};
    QTest::newRow("calm on the pad") << calm << fresh << QList<Reason>{};
    // A link whose silence is unknown gives no reason; it is not taken for a lost one.
    QTest::newRow("link not known") << calm << LinkHealth{} << QList<Reason>{};

    QTest::newRow("wind over the limit")
        << Change([](LiveState &s, SafetySettings &) { s.windKmh = 34.2; }) << fresh
        << noGo(u"Too windy to fly \u2014 34 km/h, limit 30"_s);
    // The limit itself is still allowed, so 30 is not a no-go. It is past 80 % of the limit, which
    // is 24, so it earns a caution.
    QTest::newRow("wind exactly at the limit still flies")
        << Change([](LiveState &s, SafetySettings &) { s.windKmh = 30; }) << fresh
        << caution(u"Windy \u2014 30 of your 30 km/h limit"_s);
    // 26 is over 25.9. Rounding the limit would print 26 on both sides and hide why the flight is
    // refused.
    QTest::newRow("a limit with a fraction reads truncated")
        << Change([](LiveState &s, SafetySettings &l) {
               s.windKmh = 26;
               l.maxWindKmh = 25.9;
           })
        << fresh << noGo(u"Too windy to fly \u2014 26 km/h, limit 25"_s);

    QTest::newRow("battery under the return level")
        << Change([](LiveState &s, SafetySettings &) { s.drone.battery = 29.4; }) << fresh
        << noGo(u"Battery too low to fly \u2014 29 %, comes home at 30 %"_s);
    // Unlike the wind limit, the return level itself already counts as too low.
    QTest::newRow("battery at the return level")
        << Change([](LiveState &s, SafetySettings &) { s.drone.battery = 30; }) << fresh
        << noGo(u"Battery too low to fly \u2014 30 %, comes home at 30 %"_s);
    // The comparison uses the full value, 30.2 against 30, while the text shows 30 for both.
    QTest::newRow("battery a hair above the return level")
        << Change([](LiveState &s, SafetySettings &) { s.drone.battery = 30.2; }) << fresh
        << caution(u"Battery 30 % \u2014 comes home at 30 %"_s);
    // 38 is 8 points above the return level of 30. The margin must be under 10 for a caution, so
    // 40 in the next row gives none.
    QTest::newRow("battery less than 10 points above")
        << Change([](LiveState &s, SafetySettings &) { s.drone.battery = 38; }) << fresh
        << caution(u"Battery 38 % \u2014 comes home at 30 %"_s);
    QTest::newRow("battery 10 points above is ready")
        << Change([](LiveState &s, SafetySettings &) { s.drone.battery = 40; }) << fresh
        << QList<Reason>{};

    // Three seconds of silence is the first value that counts as lost; 2.9 is not there yet.
    QTest::newRow("silent for 3 s")
        << calm << LinkHealth{3.0} << noGo(u"Lost contact with corvane"_s);
    QTest::newRow("silent for a moment") << calm << LinkHealth{2.9} << QList<Reason>{};

    // 26.6 is about 89 % of the limit. It prints as 27, so the gust is rounded where the limit is
    // truncated.
    QTest::newRow("a gust near the limit")
        << Change([](LiveState &s, SafetySettings &) { s.gustKmh = 26.6; }) << fresh
        << caution(u"Gusty \u2014 27 of your 30 km/h limit"_s);
    QTest::newRow("a gust over the limit is caution, not no-go")
        << Change([](LiveState &s, SafetySettings &) { s.gustKmh = 33; }) << fresh
        << caution(u"Gusty \u2014 33 of your 30 km/h limit"_s);
    // 80 % of 30 is 24, so 23.9 falls just short. The next row shows 24 itself counting.
    QTest::newRow("just under 80 % of the limit")
        << Change([](LiveState &s, SafetySettings &) { s.gustKmh = 23.9; }) << fresh << QList<Reason>{};
    QTest::newRow("a steady wind at 80 % of the limit")
        << Change([](LiveState &s, SafetySettings &) { s.windKmh = 24; }) << fresh
        << caution(u"Windy \u2014 24 of your 30 km/h limit"_s);
    // The gust of 36 would earn a caution by itself, but the wind's no-go takes its place.
    QTest::newRow("too windy says nothing of the gust") << Change([](LiveState &s, SafetySettings &) {
        s.windKmh = 31;
        s.gustKmh = 36;
    }) << fresh << noGo(u"Too windy to fly \u2014 31 km/h, limit 30"_s);

    QTest::newRow("a camera offline")
        << Change([](LiveState &s, SafetySettings &) { setCameraOnline(s, u"front"_s, false); }) << fresh
        << caution(u"Front lawn camera is offline"_s);
    // The fraction 0.42 is shown as 42 %. The caution stops at one half, which the next row pins.
    QTest::newRow("weak signal") << Change([](LiveState &s, SafetySettings &) { s.drone.signal = 0.42; })
                                 << fresh << caution(u"Weak signal to the drone (42 %)"_s);
    QTest::newRow("signal at half is enough")
        << Change([](LiveState &s, SafetySettings &) { s.drone.signal = 0.5; }) << fresh
        << QList<Reason>{};

    // The garden camera is switched off first, yet the driveway is expected first: the cameras
    // follow the site's order, not the order of the changes.
    QTest::newRow("everything at once, no-go before caution")
        << Change([](LiveState &s, SafetySettings &) {
               s.windKmh = 34;
               s.drone.battery = 20;
               s.drone.signal = 0.3;
               setCameraOnline(s, u"garden"_s, false);
               setCameraOnline(s, u"driveway"_s, false);
           })
        << LinkHealth{12.0}
        << QList<Reason>{
               {Level::noGo, u"Too windy to fly \u2014 34 km/h, limit 30"_s},
               {Level::noGo, u"Battery too low to fly \u2014 20 %, comes home at 30 %"_s},
               {Level::noGo, u"Lost contact with corvane"_s},
               {Level::caution, u"Driveway camera is offline"_s},
               {Level::caution, u"East garden camera is offline"_s},
               {Level::caution, u"Weak signal to the drone (30 %)"_s},
           };
    // With a limit of 20 the caution starts at 16, so a gust of 19 counts and the steady 9 does
    // not. The battery is 92 - 85 = 7 points above its return level.
    QTest::newRow("every caution, in order")
        << Change([](LiveState &s, SafetySettings &l) {
               l.maxWindKmh = 20;
               l.returnBattery = 85;
               s.gustKmh = 19;
               s.drone.signal = 0.45;
               setCameraOnline(s, u"front"_s, false);
           })
        << fresh
        << QList<Reason>{
               {Level::caution, u"Gusty \u2014 19 of your 20 km/h limit"_s},
               {Level::caution, u"Battery 92 % \u2014 comes home at 85 %"_s},
               {Level::caution, u"Front lawn camera is offline"_s},
               {Level::caution, u"Weak signal to the drone (45 %)"_s},
           };
    // The state is left calm. Only the limits move below 9 km/h and above 92 %, which is enough
    // for two no-goes.
    QTest::newRow("the limits in force decide")
        << Change([](LiveState &, SafetySettings &l) {
               l.maxWindKmh = 8;
               l.returnBattery = 95;
           })
        << fresh
        << QList<Reason>{
               {Level::noGo, u"Too windy to fly \u2014 9 km/h, limit 8"_s},
               {Level::noGo, u"Battery too low to fly \u2014 92 %, comes home at 95 %"_s},
           };
}

void LaunchVerdictTest::eachStateGivesItsReasonsInOrder()
{
    QFETCH(Change, change);
    QFETCH(LinkHealth, link);
    QFETCH(QList<Reason>, reasons);
    // A copy of the shared initial state, so one row's change cannot reach the next.
    LiveState state = LiveState::initial();
    SafetySettings limits;
    // The change must run before the verdict is worked out, since it edits both the state and the
    // limits.
    change(state, limits);
    QCOMPARE(LaunchVerdict::of(state, limits, link).reasons, reasons);
}

void LaunchVerdictTest::theFirstReasonSpeaksForTheVerdict_data()
{
    QTest::addColumn<QList<Reason>>("reasons");
    QTest::addColumn<Level>("level");
    QTest::addColumn<QString>("text");
    // With no reason at all the verdict supplies its own level and text.
    QTest::newRow("none") << QList<Reason>{} << Level::ready << u"Ready to fly"_s;
    QTest::newRow("caution") << caution(u"Front lawn camera is offline"_s) << Level::caution
                             << u"Front lawn camera is offline"_s;
    QTest::newRow("no-go first") << (noGo(u"Lost contact with corvane"_s)
                                     + caution(u"Front lawn camera is offline"_s))
                                 << Level::noGo << u"Lost contact with corvane"_s;
}

void LaunchVerdictTest::theFirstReasonSpeaksForTheVerdict()
{
    QFETCH(QList<Reason>, reasons);
    QFETCH(Level, level);
    QFETCH(QString, text);
    const LaunchVerdict verdict{reasons};
    QCOMPARE(verdict.level(), level);
    QCOMPARE(verdict.text(), text);
}

// Creates a core application object but no GUI application, so no display is needed.
QTEST_GUILESS_MAIN(LaunchVerdictTest)
#include "tst_launch_verdict.moc"
