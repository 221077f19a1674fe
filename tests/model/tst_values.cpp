/*
 * Pins down the model's small value types: how numbers turn into text, and how enum cases map to
 * raw strings, flags and labels. The number tests are table driven: a slot ending in _data fills
 * the rows, and the slot of the same name fetches them column by column. The enum tests walk
 * allCases, and the raw strings are compared with lists written out here, so a raw value added,
 * changed or moved shows up as a failure. The slots share no state and can run in any order.
 */
#include "model/Command.h"
#include "model/Duration.h"
#include "model/Notice.h"
#include "model/Outcome.h"
#include "model/Phase.h"
#include "model/Scenario.h"
#include "model/Section.h"
#include "model/TrackingMode.h"
#include "model/WholeNumber.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

class ValuesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mmssRoundsHalvesAwayFromZeroAndHasNoHours_data();
    void mmssRoundsHalvesAwayFromZeroAndHasNoHours();
    void mmssOfAValueWithoutAWholeNumberIsADash();
    void wholeNumbersRoundOrTruncate_data();
    void wholeNumbersRoundOrTruncate();
    void percentagesOfFractionsTruncateWithoutFloatingPointLoss_data();
    void percentagesOfFractionsTruncateWithoutFloatingPointLoss();
    void onlyPhasesOffThePadAreAirborne();
    void onlyTheFirstFourOutcomesFlew();
    void outcomesLoggedWithoutAskingAreHeldBack();
    void rawValuesListAllCasesInOrder();
    void rawStringsConvertBackExactly();
    void scenarioRoutesEndOutsideTheDemoBoundary();
    void noticesMadeTwiceDiffer();
};

void ValuesTest::mmssRoundsHalvesAwayFromZeroAndHasNoHours_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << u"0:00"_s;
    QTest::newRow("just under a minute") << 59.4 << u"0:59"_s;
    // Rounding has to come before the split into minutes and seconds: 59.5 becomes 60 and then
    // 1:00, where rounding the seconds alone would give 0:60.
    QTest::newRow("half rounds up") << 59.5 << u"1:00"_s;
    QTest::newRow("two minutes five") << 125.0 << u"2:05"_s;
    // Minutes are not carried into hours: 3725 is 62 × 60 + 5, so the text is 62:05.
    QTest::newRow("over an hour") << 3725.0 << u"62:05"_s;
    QTest::newRow("an hour") << 3600.0 << u"60:00"_s;
}

void ValuesTest::mmssRoundsHalvesAwayFromZeroAndHasNoHours()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(mmss(seconds), text);
}

void ValuesTest::mmssOfAValueWithoutAWholeNumberIsADash()
{
    QCOMPARE(mmss(std::numeric_limits<double>::quiet_NaN()), u"\u2014"_s);
    QCOMPARE(mmss(std::numeric_limits<double>::infinity()), u"\u2014"_s);
    // This value is finite but far beyond a 64-bit integer. Converting it would be undefined
    // behaviour in C++, so a check for NaN and infinity alone is not enough.
    QCOMPARE(mmss(1e300), u"\u2014"_s);
}

void ValuesTest::wholeNumbersRoundOrTruncate_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("roundedText");
    QTest::addColumn<QString>("truncatedText");
    QTest::newRow("half") << 87.5 << u"88"_s << u"87"_s;
    // Halves round away from zero, to -3, while truncation goes toward zero, to -2. Taking the
    // floor instead would give -3 in both columns.
    QTest::newRow("negative half") << -2.5 << u"-3"_s << u"-2"_s;
    QTest::newRow("no grouping") << 8765.0 << u"8765"_s << u"8765"_s;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << u"\u2014"_s << u"\u2014"_s;
    QTest::newRow("infinite") << -std::numeric_limits<double>::infinity() << u"\u2014"_s
                              << u"\u2014"_s;
    // The largest signed 64-bit integer is about 9.22e18, so this value lies just past it.
    QTest::newRow("beyond 64 bits") << 9.3e18 << u"\u2014"_s << u"\u2014"_s;
}

void ValuesTest::wholeNumbersRoundOrTruncate()
{
    QFETCH(double, value);
    QFETCH(QString, roundedText);
    QFETCH(QString, truncatedText);
    // The leading :: reaches the functions under test, because the fetched columns are locals of
    // the same names and hide them.
    QCOMPARE(::roundedText(value), roundedText);
    QCOMPARE(::truncatedText(value), truncatedText);
}

void ValuesTest::percentagesOfFractionsTruncateWithoutFloatingPointLoss_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QString>("percent");
    // In doubles 0.58 * 100 comes out just below 58, so cutting it off directly would give 57. The
    // same happens to 0.57.
    QTest::newRow("0.58 is 58, not 57") << 0.58 << u"58"_s;
    QTest::newRow("0.57") << 0.57 << u"57"_s;
    QTest::newRow("truncated") << 0.916 << u"91"_s;
    // 58.999 percent must still truncate to 58, which limits how far a correction for
    // floating-point loss may push a value up.
    QTest::newRow("just under") << 0.58999 << u"58"_s;
    QTest::newRow("whole") << 1.0 << u"100"_s;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << u"\u2014"_s;
}

void ValuesTest::percentagesOfFractionsTruncateWithoutFloatingPointLoss()
{
    QFETCH(double, fraction);
    QFETCH(QString, percent);
    QCOMPARE(truncatedPercentText(fraction), percent);
}

void ValuesTest::onlyPhasesOffThePadAreAirborne()
{
    for (const Phase phase : allCases<Phase>()) {
        // The two phases on the pad are named and the rest count as airborne, so a new phase spent
        // on the ground has to be added here.
        const bool offThePad = phase != Phase::docked && phase != Phase::awaitingApproval;
        QCOMPARE(airborne(phase), offThePad);
    }
}

void ValuesTest::onlyTheFirstFourOutcomesFlew()
{
    const auto &cases = allCases<Outcome>();
    // The check goes by position: the outcomes that flew must stay the first four of the enum, and
    // a new one among them moves the 4.
    for (std::size_t i = 0; i < cases.size(); ++i)
        QCOMPARE(flew(cases[i]), i < 4);
}

void ValuesTest::outcomesLoggedWithoutAskingAreHeldBack()
{
    QStringList held;
    for (const Outcome outcome : allCases<Outcome>()) {
        // An outcome may be neither, as an ignored alert is, but not both: what was held back
        // never left the dock.
        QVERIFY(!(heldBack(outcome) && flew(outcome)));
        if (heldBack(outcome))
            held << rawValue(outcome).toString();
    }
    QCOMPARE(held, QStringList({u"Logged while disarmed"_s,
                                u"Too windy to fly \u2014 drone stayed docked"_s,
                                u"Logged \u2014 alerts off for this camera"_s,
                                u"Logged \u2014 camera snoozed"_s}));
}

void ValuesTest::rawValuesListAllCasesInOrder()
{
    // The lambda is generic so that one helper serves enums of different types.
    auto raws = [](const auto &cases) {
        QStringList out;
        for (const auto c : cases)
            out << rawValue(c).toString();
        return out;
    };
    QCOMPARE(raws(allCases<Phase>()),
             QStringList({u"docked"_s, u"awaiting_approval"_s, u"launching"_s, u"en_route"_s,
                          u"following"_s, u"holding"_s, u"returning"_s, u"landing"_s}));
    QCOMPARE(
        raws(allCases<Outcome>()),
        QStringList({u"Visitor left your grounds"_s, u"You sent the drone home"_s,
                     u"Came home on low battery"_s, u"You landed the drone"_s,
                     u"You ignored the alert"_s, u"Alert expired \u2014 drone stayed docked"_s,
                     u"Logged while disarmed"_s, u"Too windy to fly \u2014 drone stayed docked"_s,
                     u"Logged \u2014 alerts off for this camera"_s,
                     u"Logged \u2014 camera snoozed"_s}));
    QCOMPARE(raws(allCases<Notice::Level>()),
             QStringList({u"info"_s, u"good"_s, u"caution"_s, u"alert"_s}));
    QCOMPARE(raws(allCases<TrackingMode>()), QStringList({u"own"_s, u"native"_s}));
    QCOMPARE(raws(allCases<Scenario>()), QStringList({u"driveway"_s, u"garden"_s, u"front"_s}));
    QCOMPARE(raws(allCases<Section>()),
             QStringList({u"overview"_s, u"live"_s, u"history"_s, u"cameras"_s, u"settings"_s}));
    QCOMPARE(raws(allCases<Command>()),
             QStringList({u"approve"_s, u"ignore"_s, u"hold"_s, u"resume"_s, u"return"_s, u"land"_s,
                          u"arm"_s, u"disarm"_s}));
}

void ValuesTest::rawStringsConvertBackExactly()
{
    // What is read back is the raw string, not the enumerator's name, so "enRoute" gives nothing.
    // The two also differ for Command::returnHome, as return is a C++ keyword.
    QCOMPARE(fromRaw<Phase>(u"en_route"), Phase::enRoute);
    QCOMPARE(fromRaw<Phase>(u"enRoute"), std::nullopt);
    QCOMPARE(fromRaw<Command>(u"return"), Command::returnHome);
    QCOMPARE(fromRaw<Command>(u"returnHome"), std::nullopt);
    for (const Outcome o : allCases<Outcome>())
        QCOMPARE(fromRaw<Outcome>(rawValue(o)), o);
    // The em dash is part of the sentence: a hyphen is another text.
    QCOMPARE(fromRaw<Outcome>(u"Alert expired - drone stayed docked"), std::nullopt);
}

void ValuesTest::scenarioRoutesEndOutsideTheDemoBoundary()
{
    for (const Scenario s : allCases<Scenario>()) {
        const auto walk = route(s);
        QVERIFY(!walk.empty());
        const P end = walk.back().point;
        // The edges count as inside, so a route has to end beyond them, not on them. Only its last
        // point is checked.
        const bool inside = end.x >= 7.4 && end.x <= 142.6 && end.y >= 6.6 && end.y <= 90.6;
        QVERIFY2(!inside, qPrintable(rawValue(s).toString()));
    }
    // The inner parentheses keep the preprocessor from splitting the macro's argument at the
    // commas between the braces.
    QCOMPARE(route(Scenario::driveway)[4], (Waypoint{{53, 54}, 7}));
    QCOMPARE(title(Scenario::garden), u"Visitor in the east garden");
    QCOMPARE(icon(Section::history), u"clock.arrow.circlepath");
    QCOMPARE(label(TrackingMode::native), u"DJI tracking hand-over");
    QCOMPARE(label(Phase::awaitingApproval), u"Waiting for you");
}

void ValuesTest::noticesMadeTwiceDiffer()
{
    // Both notices get the same text, level and time, so their ids alone tell them apart. The copy
    // below keeps its id and is equal until its level changes, which shows that equality looks at
    // more than the id.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    const Notice a = Notice::make(u"Landed and docked"_s, Notice::Level::good, at);
    const Notice b = Notice::make(u"Landed and docked"_s, Notice::Level::good, at);
    QVERIFY(a.id != b.id);
    QVERIFY(a != b);
    Notice c = a;
    QCOMPARE(c, a);
    c.level = Notice::Level::info;
    QVERIFY(c != a);
}

QTEST_APPLESS_MAIN(ValuesTest)
#include "tst_values.moc"
