/*
 * Runs tables of inputs through the model's cutting, filtering and formatting functions, then
 * sends oversized data through the JSON coding to see that the same limits hold there. Qt Test
 * calls a slot ending in _data first and then its partner once for each row, where QFETCH takes
 * the columns by name. Two helpers build the larger inputs: a path whose spacing gives away which
 * points were kept, and a record whose dates a file can hold exactly. No state passes from one
 * test to the next.
 */
#include "model/Duration.h"
#include "model/JsonCoding.h"
#include "model/Plausible.h"
#include "model/RecordBounds.h"
#include "model/TextBounds.h"
#include "model/WholeNumber.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Finite, so a check for infinity and NaN alone would let it through; only a range check turns it
// down.
constexpr double largest = std::numeric_limits<double>::max();

// Point i lies at x = i / 100, so the gap between two points times 100 is the number of places
// between them in the list: points 100 and 350 lie at 1 and 3.5, which gives 250.
QList<P> line(qsizetype count)
{
    QList<P> points;
    points.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        points.append({double(i) / 100, 1});
    return points;
}

// The times are UTC and whole seconds because a file keeps no more than that. With milliseconds in
// them the record would not compare equal after being written and read.
MissionRecord recordWith(QList<P> dronePath, QList<P> visitorPath)
{
    MissionRecord r;
    r.id = u"M-1"_s;
    r.start = QDateTime(QDate(2024, 6, 10), QTime(12, 0), Qt::UTC);
    r.end = r.start.addSecs(60);
    r.dronePath = std::move(dronePath);
    r.visitorPath = std::move(visitorPath);
    return r;
}

} // namespace

// What the app takes of a text, a point or a figure that comes from a server or a file: texts
// cut to their lengths, points that are no place dropped, paths thinned, figures past their
// plausible range shown as a dash.
class BoundsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textsAreCutWithAnEllipsis_data();
    void textsAreCutWithAnEllipsis();
    void echoedValuesAreShortAndStayOnOneLine_data();
    void echoedValuesAreShortAndStayOnOneLine();
    void onlyFinitePointsWithinAHundredKilometresArePlaces_data();
    void onlyFinitePointsWithinAHundredKilometresArePlaces();
    void pathsAreThinnedEvenlyKeepingBothEnds_data();
    void pathsAreThinnedEvenlyKeepingBothEnds();
    void aHistoryIsReadWithItsPathsBounded();
    void aDecodingErrorQuotesAtMostEightyCharacters();
    void figuresPastTheirRangeShowADash_data();
    void figuresPastTheirRangeShowADash();
};

void BoundsTest::textsAreCutWithAnEllipsis_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("cut");

    QTest::newRow("short") << u"Unknown person"_s << qsizetype(120) << u"Unknown person"_s;
    QTest::newRow("exactly the length") << u"abcde"_s << qsizetype(5) << u"abcde"_s;
    // The ellipsis counts towards the length: a limit of 5 leaves four letters and the ellipsis.
    QTest::newRow("one over") << u"abcdef"_s << qsizetype(5) << u"abcd\u2026"_s;
    QTest::newRow("a label of 10 MB") << QString(10'000'000, u'x') << TextBounds::nameLength
                                      << QString(TextBounds::nameLength - 1, u'x') + u'\u2026';
    // "😀" is two UTF-16 units: the pair goes whole or not at all.
    QTest::newRow("no half of a pair") << u"abc\U0001F600def"_s << qsizetype(5) << u"abc\u2026"_s;
    // Two letters, the two units of the pair and the ellipsis make exactly 5.
    QTest::newRow("the pair fits")
        << u"ab\U0001F600def"_s << qsizetype(5) << u"ab\U0001F600\u2026"_s;
    QTest::newRow("empty") << QString() << qsizetype(5) << QString();
}

void BoundsTest::textsAreCutWithAnEllipsis()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, length);
    QFETCH(QString, cut);
    QCOMPARE(TextBounds::cut(text, length), cut);
    // The result may be shorter than the limit. In the "no half of a pair" row the fourth unit
    // would be the first half of the emoji, so the text stops after "abc" and has four units with
    // its ellipsis.
    QVERIFY(TextBounds::cut(text, length).size() <= length);
}

void BoundsTest::echoedValuesAreShortAndStayOnOneLine_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("echoed");

    QTest::newRow("plain") << u"hovering"_s << u"hovering"_s;
    QTest::newRow("line breaks and tabs") << u"a\nb\r\tc"_s << u"a\\nb\\r\\tc"_s;
    // The nul is part of the text, since the _s literal knows its length, and it has to come out
    // as an escape and not end the echo.
    QTest::newRow("escape and nul") << u"\u001b[31m\u0000"_s << u"\\u001b[31m\\u0000"_s;
    // Neither of these lies below U+0020, so an escape rule that only looks at the low control
    // characters would miss both.
    QTest::newRow("delete and a line separator") << u"a\u007fb\u2028"_s << u"a\\u007fb\\u2028"_s;
    QTest::newRow("eighty characters") << QString(80, u'y') << QString(80, u'y');
    // Here the ellipsis comes on top of the limit, unlike in TextBounds::cut: 81 characters give
    // 80 and an ellipsis.
    QTest::newRow("eighty-one characters") << QString(81, u'y') << QString(80, u'y') + u'\u2026';
    // The limit counts characters of the value, not of the escaped text: 80 line breaks are kept
    // and fill 160 characters, followed by the ellipsis.
    QTest::newRow("a megabyte of breaks")
        << QString(1'000'000, u'\n') << u"\\n"_s.repeated(80) + u'\u2026';
}

void BoundsTest::echoedValuesAreShortAndStayOnOneLine()
{
    QFETCH(QString, value);
    QFETCH(QString, echoed);
    QCOMPARE(TextBounds::echoed(value), echoed);
}

void BoundsTest::onlyFinitePointsWithinAHundredKilometresArePlaces_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("place");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("the origin") << 0.0 << 0.0 << true;
    QTest::newRow("on the grounds") << 74.0 << 70.7 << true;
    // The limit itself still counts as a place.
    QTest::newRow("100 km out") << -100'000.0 << 0.0 << true;
    QTest::newRow("past 100 km") << 0.0 << 100'000.5 << false;
    // Each coordinate is below 100 km, but the distance from the origin is about 100,000.46 m, so
    // the limit is a circle and not a square.
    QTest::newRow("past 100 km on a diagonal") << 70'711.0 << -70'711.0 << false;
    QTest::newRow("the largest double") << largest << 0.0 << false;
    QTest::newRow("minus the largest double") << 1.0 << -largest << false;
    // Squaring these overflows to infinity, and the answer must still be that the point is too far
    // out.
    QTest::newRow("both largest") << largest << largest << false;
    // Comparisons with NaN are false, so a test written as "farther than the limit" would accept
    // this point.
    QTest::newRow("not a number") << nan << 1.0 << false;
    QTest::newRow("infinite") << 1.0 << inf << false;
}

void BoundsTest::onlyFinitePointsWithinAHundredKilometresArePlaces()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, place);
    QCOMPARE(Plausible::isPlace({x, y}), place);
}

void BoundsTest::pathsAreThinnedEvenlyKeepingBothEnds_data()
{
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<qsizetype>("kept");

    QTest::newRow("empty") << qsizetype(0) << qsizetype(0);
    QTest::newRow("one") << qsizetype(1) << qsizetype(1);
    QTest::newRow("at the bound") << RecordBounds::maxPathPoints << RecordBounds::maxPathPoints;
    // Just one point has to go here, the smallest amount of thinning there is.
    QTest::newRow("one over") << RecordBounds::maxPathPoints + 1 << RecordBounds::maxPathPoints;
    QTest::newRow("a million") << qsizetype(1'000'000) << RecordBounds::maxPathPoints;
}

void BoundsTest::pathsAreThinnedEvenlyKeepingBothEnds()
{
    QFETCH(qsizetype, count);
    QFETCH(qsizetype, kept);
    const QList<P> points = line(count);
    const QList<P> thinned = RecordBounds::thinned(points, RecordBounds::maxPathPoints);
    QCOMPARE(thinned.size(), kept);
    // An empty list has no front or back to compare, and asking for them would break a
    // precondition of QList.
    if (count == 0)
        return;
    QCOMPARE(thinned.front(), points.front());
    QCOMPARE(thinned.back(), points.back());
    // Evenly: no step between kept points is more than one point longer than another.
    const double even = double(count - 1) / std::max<qsizetype>(1, kept - 1);
    // Steps are measured in places of the unthinned list, and multiplying by 100 undoes the
    // spacing of line(). A step is a whole number while the even step usually is not, so a
    // difference of up to one is allowed; the 1e-6 takes up rounding in the coordinates.
    for (qsizetype i = 1; i < thinned.size(); ++i) {
        const double step = (thinned[i].x - thinned[i - 1].x) * 100;
        QVERIFY2(std::abs(step - even) <= 1 + 1e-6, qPrintable(QString::number(i)));
    }
}

void BoundsTest::aHistoryIsReadWithItsPathsBounded()
{
    // The three points that must be left, in this order, once the bad ones are gone.
    const QList<P> good{{74, 70.7}, {60, 55}, {40, 46}};
    QList<P> mixed = good;
    // After both insertions and the append, the bad points stand second, fourth and last, so
    // dropping must work between good points as well as at the end.
    mixed.insert(1, {largest, -largest});
    mixed.insert(3, {-largest, 1});
    mixed.append({0, 100'001});
    // The visitor's path reaches only x = 999.99, well within the range of places, so its points
    // are lost to thinning alone.
    const QList<MissionRecord> written{recordWith(mixed, line(100'000))};

    const Decoded<QList<MissionRecord>> read = Json::decodeHistory(Json::encode(written));
    QVERIFY(read);
    const MissionRecord &record = read.value().front();
    QCOMPARE(record.dronePath, good);
    QCOMPARE(record.visitorPath.size(), RecordBounds::maxPathPoints);
    QCOMPARE(record.visitorPath.back(), line(100'000).back());
    // What a file gives is already bounded, so reading it back again changes nothing.
    QCOMPARE(Json::decodeHistory(Json::encode(read.value())).value(), read.value());
}

void BoundsTest::aDecodingErrorQuotesAtMostEightyCharacters()
{
    // "hover", the line break and "ing" are 9 characters, so 71 of the z's fit into the quoted 80.
    const QString phase = u"hover\ning"_s + QString(100'000, u'z');
    // The initial state's phase is "docked", which gives the replacement its target. The line
    // break goes in as a backslash and an n, because a raw one inside a string would make the
    // document invalid JSON before the phase was ever looked at.
    const QByteArray state =
        QByteArray(Json::encode(LiveState::initial(), JsonForm::wire))
            .replace("\"docked\"", '"' + phase.toUtf8().replace("\n", "\\n") + '"');
    const Decoded<LiveState> decoded = Json::decodeLiveState(state, JsonForm::wire);
    QVERIFY(!decoded);
    // The quoted break shows as two characters but counts as one towards the 80.
    QCOMPARE(decoded.error().description(),
             u"phase: unknown value \"hover\\ning"_s + QString(71, u'z') + u"\u2026\"."_s);
}

void BoundsTest::figuresPastTheirRangeShowADash_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected");

    const QString dash = noNumber.toString();
    // The range applies to the rounded number: 500.4 becomes 500 and is shown, while 500.5 in the
    // next row becomes 501 and is not.
    QTest::newRow("height 500 m") << roundedText(500.4, Plausible::height) << u"500"_s;
    QTest::newRow("height past 500 m") << roundedText(500.5, Plausible::height) << dash;
    // Rounds to zero, which is in range, and must show without a minus sign.
    QTest::newRow("height a hair below ground") << roundedText(-0.4, Plausible::height) << u"0"_s;
    QTest::newRow("height below ground") << roundedText(-3, Plausible::height) << dash;
    QTest::newRow("distance of the largest double")
        << truncatedText(largest, Plausible::distance) << dash;
    QTest::newRow("battery of 100%") << roundedText(100, Plausible::percent) << u"100"_s;
    QTest::newRow("battery past 100%") << roundedText(180, Plausible::percent) << dash;
    // The function takes a fraction, so 1.2 stands for 120%.
    QTest::newRow("signal past 1") << truncatedPercentText(1.2) << dash;
    QTest::newRow("confidence below 0") << truncatedPercentText(-0.5) << dash;
    // Minutes run on past 60 with no hours: 1439 times 60 is 86,340, and 59 seconds remain. One
    // second more is a full day, which is already out of range.
    QTest::newRow("a day less a second") << mmss(86'399) << u"1439:59"_s;
    QTest::newRow("a day") << mmss(86'400) << dash;
    // About 64 thousand million seconds, far past what a 32-bit integer holds.
    QTest::newRow("a flight of 1065577366 minutes") << mmss(1065577366.0 * 60 + 11) << dash;
}

void BoundsTest::figuresPastTheirRangeShowADash()
{
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    QCOMPARE(shown, expected);
}

// Builds a main without a QCoreApplication, which nothing here needs. The moc output is included
// after it because the class is declared in a source file and not in a header.
QTEST_APPLESS_MAIN(BoundsTest)
#include "tst_bounds.moc"
