/*
 * Checks what the detail pane shows of a single mission: its texts, log, snapshot and replay map,
 * and where these go in a wide and a narrow pane. Most tests build a record, change the fields
 * that matter and hand it to showDetailOf(), which puts it alone into a new store and returns the
 * pane; they then look up child widgets by type and compare texts or geometry. The last test also
 * feeds live states into the store and counts the map's repaints. Zone and locale are fixed once,
 * as times and dates are compared word for word.
 */
#include "HistoryRig.h"
#include "PaintCounter.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/components/ArtImage.h"
#include "design/components/Eyebrow.h"
#include "design/components/Headline.h"
#include "design/components/Label2.h"
#include "screens/common/LogLine.h"
#include "screens/common/RecordTexts.h"
#include "design/components/SBButton.h"
#include "screens/history/RecordDetail.h"
#include "screens/history/ReplayTransport.h"
#include "screens/sitemap/SiteMap.h"

#include <QLabel>
#include <QLocale>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Needed for the outcome to be a column of test data and to be read back with QFETCH.
Q_DECLARE_METATYPE(Outcome)

namespace {

// The texts of the labels on show, in the order findChildren() gives them. Hidden ones are left
// out, so a row the pane merely hides counts as absent.
QStringList shownTexts(const QWidget &widget)
{
    QStringList texts;
    for (const QLabel *label : widget.findChildren<QLabel *>()) {
        if (label->isVisible())
            texts.append(label->text());
    }
    return texts;
}

// Looks only among the Label2 widgets, so a word such as "Flight" in a running text isn't taken
// for the label of a row.
bool showsRowLabel(const QWidget &widget, const QString &text)
{
    const auto labels = widget.findChildren<Label2 *>();
    return std::any_of(labels.cbegin(), labels.cend(), [&](const Label2 *label) {
        return label->text() == text && label->isVisible();
    });
}

} // namespace

class RecordDetailTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void aFlightShowsItsTimeDistanceAndBatteryAsTruncatedAndRounded();
    void aMissionThatNeverFlewHasNoFlightRow_data();
    void aMissionThatNeverFlewHasNoFlightRow();
    void theHeaderGivesTheDateAndMarksSamples_data();
    void theHeaderGivesTheDateAndMarksSamples();
    void confidenceIsTruncatedToAWholePercent_data();
    void confidenceIsTruncatedToAWholePercent();
    void theLogHasALinePerNoticeWithItsTimeOfDay();
    void aMissingSnapshotShowsThePlaceholderInItsFrame();
    void theReplayMapTakesTheWidthTheSnapshotLeaves();
    void inANarrowPaneTheSnapshotAndTheButtonGoUnderTheirNeighbours();
    void ticksThatChangeNothingOnTheReplayMapDoNotRepaintIt();

private:
    // Makes a store holding only `record`, shows the view at its usual size and returns the
    // detail. The rig has to exist already, which init() sees to.
    RecordDetail &showDetailOf(const MissionRecord &record);

    std::unique_ptr<HistoryRig> m_rig;
};

void RecordDetailTest::initTestCase()
{
    // The records are set in UTC and the pane writes times of day, so another zone would shift the
    // expected hours.
    qputenv("TZ", "UTC");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SBFont::registerBundled();
}

void RecordDetailTest::init()
{
    m_rig = std::make_unique<HistoryRig>();
}

void RecordDetailTest::cleanup()
{
    m_rig.reset();
}

RecordDetail &RecordDetailTest::showDetailOf(const MissionRecord &record)
{
    m_rig->makeStore({record});
    RecordDetail *detail = m_rig->show().detail();
    // The optional is tested before it is read, as the pane may show no mission. A mismatch only
    // warns; the caller's own comparisons then decide the test.
    if (!detail->record() || *detail->record() != record)
        qWarning("the detail shows another mission");
    return *detail;
}

void RecordDetailTest::aFlightShowsItsTimeDistanceAndBatteryAsTruncatedAndRounded()
{
    // The values are chosen to tell truncating from rounding: 125 seconds read 2:05, 41.9 m is cut
    // to 41 where rounding would give 42, and 12.5% is rounded up to 13 where cutting would give
    // 12.
    MissionRecord flight = HistoryRig::record(u"f"_s, Outcome::visitorLeft, 30, false, 125);
    flight.maxDistanceFromPad = 41.9;
    flight.batteryUsed = 12.5;
    RecordDetail &detail = showDetailOf(flight);

    const QStringList texts = shownTexts(detail);
    QVERIFY(showsRowLabel(detail, u"Flight"_s));
    QVERIFY2(
        texts.contains(u"2:05 in the air \u00b7 up to 41 m from the pad \u00b7 13% battery used"_s),
        qPrintable(texts.join(u" | "_s)));
    QVERIFY(texts.contains(u"Unknown person \u00b7 91% sure it's no one you know"_s));
    QVERIFY(texts.contains(u"Driveway camera"_s));
    QVERIFY(texts.contains(u"Driveway camera snapshot"_s));
    QVERIFY(showsRowLabel(detail, u"Who"_s));
    QVERIFY(showsRowLabel(detail, u"Seen by"_s));
    QVERIFY(showsRowLabel(detail, u"Log"_s));
}

void RecordDetailTest::aMissionThatNeverFlewHasNoFlightRow_data()
{
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("ignored") << Outcome::ignored;
    QTest::newRow("expired") << Outcome::expired;
    QTest::newRow("wind too high") << Outcome::windTooHigh;
    QTest::newRow("alerts off for the camera") << Outcome::alertsOff;
}

void RecordDetailTest::aMissionThatNeverFlewHasNoFlightRow()
{
    QFETCH(Outcome, outcome);
    RecordDetail &detail = showDetailOf(HistoryRig::record(u"n"_s, outcome, 30));

    QVERIFY(!showsRowLabel(detail, u"Flight"_s));
    const QStringList texts = shownTexts(detail);
    // The label alone could be missing while its sentence still showed, so the sentence is looked
    // for as well.
    QVERIFY(std::none_of(texts.cbegin(), texts.cend(),
                         [](const QString &text) { return text.contains(u"in the air"_s); }));
    QCOMPARE(detail.findChild<Headline *>()->accessibleName(), rawValue(outcome).toString());
}

void RecordDetailTest::theHeaderGivesTheDateAndMarksSamples_data()
{
    QTest::addColumn<bool>("demo");
    QTest::newRow("a mission that ran") << false;
    QTest::newRow("a sample") << true;
}

void RecordDetailTest::theHeaderGivesTheDateAndMarksSamples()
{
    QFETCH(bool, demo);
    RecordDetail &detail = showDetailOf(HistoryRig::record(u"d"_s, Outcome::ignored, 60, demo));

    // The rig's noon on 10 June less 60 minutes. A narrow no-break space (U+202F) stands before
    // "AM", and an ordinary space in its place would fail the comparison.
    const QString date = u"Monday, June 10, 2024 at 11:00\u202fAM"_s;
    QCOMPARE(detail.findChild<Eyebrow *>()->text(), demo ? date + u" \u00b7 demo"_s : date);
}

void RecordDetailTest::confidenceIsTruncatedToAWholePercent_data()
{
    QTest::addColumn<double>("confidence");
    QTest::addColumn<QString>("percent");
    // 91.6 is cut to 91, and 99.9 below to 99, so the pane never claims more certainty than the
    // record holds.
    QTest::newRow("0.916") << 0.916 << u"91"_s;
    QTest::newRow("0.999") << 0.999 << u"99"_s;
    // 0.58 × 100 is 57.99999999999999 in binary floating point.
    QTest::newRow("0.58") << 0.58 << u"58"_s;
    // Like 0.58, this falls just short once multiplied, at 28.999999999999996, and a bare
    // truncation would show 28.
    QTest::newRow("0.29") << 0.29 << u"29"_s;
    // NaN has no whole number to be cut to, so a dash takes its place and the percent sign stays.
    QTest::newRow("not a number") << qQNaN() << u"\u2014"_s;
}

void RecordDetailTest::confidenceIsTruncatedToAWholePercent()
{
    QFETCH(double, confidence);
    QFETCH(QString, percent);
    MissionRecord record = HistoryRig::record(u"c"_s, Outcome::ignored, 5);
    record.confidence = confidence;

    // The sentence is made without a widget, so it is tested without a store or a view.
    QCOMPARE(RecordTexts::who(record),
             u"Unknown person \u00b7 "_s + percent + u"% sure it's no one you know"_s);
}

void RecordDetailTest::theLogHasALinePerNoticeWithItsTimeOfDay()
{
    // Starts 30 minutes before the rig's noon, at 11:30:00. The notices follow after 0, 9 and 95
    // seconds, and the last must therefore carry into the next minute, as 11:31:35.
    MissionRecord record = HistoryRig::record(u"l"_s, Outcome::visitorLeft, 30);
    record.notices = {
        Notice::make(u"Driveway camera: someone you don't know"_s, Notice::Level::alert,
                     record.start),
        Notice::make(u"Launching"_s, Notice::Level::info, record.start.addSecs(9)),
        Notice::make(u"Back on the pad"_s, Notice::Level::good, record.start.addSecs(95)),
    };
    RecordDetail &detail = showDetailOf(record);

    const QList<LogLine *> lines = detail.findChildren<LogLine *>();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0]->timeText(), u"11:30:00\u202fAM"_s);
    QCOMPARE(lines[0]->text(), u"Driveway camera: someone you don't know"_s);
    QCOMPARE(lines[1]->timeText(), u"11:30:09\u202fAM"_s);
    QCOMPARE(lines[2]->timeText(), u"11:31:35\u202fAM"_s);
    QCOMPARE(lines[2]->text(), u"Back on the pad"_s);
    // The notices go down the pane in the order they have in the record.
    QVERIFY(lines[0]->y() < lines[1]->y() && lines[1]->y() < lines[2]->y());

    // The texts line up in one column, clear of the widest time by the spacing of 12, however
    // wide the locale writes its times (at least the column of 70).
    int widestTime = 0;
    for (const LogLine *line : lines)
        widestTime = qMax(widestTime, line->timeWidth());
    const int textX = lines[0]->findChild<QLabel *>()->x();
    // With a widest time of 64 the texts start at 70 + 12 = 82, with one of 80 at 92. Measuring
    // the width here keeps the test independent of the font's exact metrics.
    QCOMPARE(textX, qMax(70, widestTime) + 12);
    for (const LogLine *line : lines)
        QCOMPARE(line->findChild<QLabel *>()->x(), textX);
}

void RecordDetailTest::aMissingSnapshotShowsThePlaceholderInItsFrame()
{
    MissionRecord record = HistoryRig::record(u"s"_s, Outcome::ignored, 5);
    // A name that no picture answers to, so loading it fails.
    record.snapshot = u"snapshot-nowhere"_s;
    RecordDetail &detail = showDetailOf(record);

    ArtImage *snapshot = detail.findChild<ArtImage *>();
    QCOMPARE(snapshot->size(), QSize(260, 160));
    const QImage picture = snapshot->grab().toImage();
    // Taken from the middle of the 260 by 160 frame, away from its edges and corners, where the
    // plain placeholder colour is expected.
    QCOMPARE(QColor(picture.pixel(130, 80)), SB::navy3);
}

void RecordDetailTest::theReplayMapTakesTheWidthTheSnapshotLeaves()
{
    RecordDetail &detail = showDetailOf(HistoryRig::record(u"r"_s, Outcome::visitorLeft, 5));

    SiteMap *map = detail.replayMap();
    const ArtImage *snapshot = detail.findChild<ArtImage *>();
    QVERIFY(map->isVisible());
    // Mapped into the content widget, because the snapshot's own x and y are relative to its
    // parent, which may be another widget.
    const QRect shot(snapshot->mapTo(detail.widget(), QPoint()), snapshot->size());
    QCOMPARE(map->x(), 32);
    // QRect::right() is the last pixel inside, hence the + 1. In a content 800 wide the snapshot
    // of 260 starts at 508 and the map runs from 32 to 484, which leaves the gap of 24.
    QCOMPARE(shot.x(), map->geometry().right() + 1 + 24);
    QCOMPARE(shot.right() + 1, detail.widget()->width() - 32);
    QCOMPARE(map->y(), shot.y());
    QCOMPARE(map->height(), map->heightForWidth(map->width()));
}

void RecordDetailTest::inANarrowPaneTheSnapshotAndTheButtonGoUnderTheirNeighbours()
{
    m_rig->makeStore({HistoryRig::record(u"r"_s, Outcome::visitorLeft, 5)});
    // Doesn't use showDetailOf(), as the view has to be shown at a narrow size from the start.
    HistoryView &view = m_rig->show(QSize(792, 621));
    view.setReportWriter({.suggestedFileName = [](const MissionRecord &) { return u"x.pdf"_s; },
                          .writePdf = [](const MissionRecord &, const SafetySettings &,
                                         const QString &) { return std::optional<QString>(); }});
    // Runs the event loop so that pending layout work is done before any place is measured.
    QTest::qWait(50);
    RecordDetail &detail = *view.detail();
    QWidget *content = detail.widget();
    const auto placeOf = [content](const QWidget *w) {
        return QRect(w->mapTo(content, QPoint()), w->size());
    };
    const QRect map = placeOf(detail.replayMap());
    const QRect shot = placeOf(detail.findChild<ArtImage *>());
    const QRect transport = placeOf(detail.transport());
    const QRect save = placeOf(detail.saveButton());
    const QRect headline = placeOf(detail.findChild<Headline *>());
    // The sides close in to 24 and nothing runs past them.
    QCOMPARE(map.left(), 24);
    QCOMPARE(map.right() + 1, content->width() - 24);
    // The content is exactly as wide as the viewport, so there is nothing to scroll to sideways.
    QCOMPARE(content->width(), detail.viewport()->width());
    QCOMPARE(shot.left(), 24);
    QCOMPARE(shot.top(), transport.bottom() + 1 + 24);
    QCOMPARE(save.left(), 24);
    // The button sits 16 below the headline, and the map only starts further down.
    QCOMPARE(save.top(), headline.bottom() + 1 + 16);
    QVERIFY(map.top() > save.bottom());
}

void RecordDetailTest::ticksThatChangeNothingOnTheReplayMapDoNotRepaintIt()
{
    RecordDetail &detail = showDetailOf(HistoryRig::record(u"t"_s, Outcome::visitorLeft, 5));
    AppStore &store = m_rig->store();
    PaintCounter paints(detail.replayMap());
    // Lets the paints that come with showing the view go by; the counter is then set back to 0, so
    // that only later ones count.
    QTest::qWait(50);
    paints.reset();

    // A visitor, a trail, a phase: none of them are drawn under a replay.
    LiveState live = store.state();
    // Starts from the store's own state and changes only these fields, so a repaint could come
    // from nothing else.
    Visitor visitor;
    visitor.pos = {50, 50};
    visitor.trail = {{40, 40}, {50, 50}};
    live.visitor = visitor;
    live.phase = Phase::awaitingApproval;
    live.drone.trail = {{74, 70}, {74, 69}};
    store.setState(live);
    // Widgets repaint from the event loop, not inside setState(), so a count of 0 means something
    // only after the loop has had time to run.
    QTest::qWait(100);
    QCOMPARE(paints.count(), 0);

    // The drone standing elsewhere is.
    live.drone.pos = {60, 60};
    store.setState(live);
    // The count still stood at 0, so any paint comes from the new position. This also shows that
    // the counter works, without which the 0 above would prove little. The macro keeps trying, as
    // the repaint comes later.
    QTRY_VERIFY(paints.count() > 0);
}

// Supplies main() and runs the private slots as tests. The moc file goes in below because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(RecordDetailTest)
#include "tst_recorddetail.moc"
