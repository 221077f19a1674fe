/*
 * Checks mission reports from the stored record to the finished file. Most tests write a record to
 * the history file, let ReportCommand turn it into a PDF or CSV, and read the result back; a few
 * call the PDF writer, the replay map or the target check directly. PDFs are read through
 * poppler's command line tools, which give page counts, text and pictures, while a CSV is read as
 * bytes. The data folder is emptied before each test, so a test that goes through ReportCommand
 * has to write its history first. The output files share one temporary directory.
 */
#include "design/LocaleFormat.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "model/JsonCoding.h"
#include "model/TextBounds.h"
#include "report/IncidentReport.h"
#include "report/ReportCommand.h"
#include "report/ReportMaps.h"
#include "report/ReportMoments.h"
#include "report/ReportTarget.h"
#include "report/ReportTexts.h"
#include "screens/common/RecordTexts.h"
#include "screens/sitemap/SiteMapLabelLayout.h"
#include "simulator/Simulator.h"
#include "store/DataFolder.h"
#include "store/DemoHistory.h"

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <csignal>
#include <limits>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The three sample missions a new user finds, as the store seeds them.
QList<MissionRecord> seededHistory()
{
    // A fixed moment keeps the seeded dates the same on each run. It lies in December, and the PDF
    // test expects the zone of these missions to read GMT.
    const QDateTime now(QDate(2026, 12, 18), QTime(9, 30), QTimeZone::systemTimeZone());
    return DemoHistory::make(Settings(), now, QTimeZone::systemTimeZone());
}

// The record as the history file gives it back: its times in whole seconds.
MissionRecord asStored(const MissionRecord &record)
{
    // Reports made through ReportCommand start from the decoded file, so expected texts have to be
    // built from this copy and not from the record as first made.
    return Json::decodeHistory(Json::encode(QList<MissionRecord>{record})).value().front();
}

// The result refers into `history`, so a caller passing a temporary list must copy the record in
// the same statement. The outcome has to be in the list, as the search result is dereferenced
// unchecked.
const MissionRecord &withOutcome(const QList<MissionRecord> &history, Outcome outcome)
{
    return *std::find_if(history.cbegin(), history.cend(),
                         [outcome](const MissionRecord &r) { return r.outcome == outcome; });
}

// What a poppler tool prints for `arguments`; empty when it could not run.
QString poppler(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // waitForFinished also returns false when the tool could not start, so a missing program, a
    // run over 30 seconds and a failed run all end in the same empty text.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Finds the "Pages:" line of pdfinfo and reads what follows its six characters: "Pages:   2" gives
// 2. Without such a line, as when the tool failed, the count is 0.
int pageCount(const QString &pdf)
{
    const QString info = poppler(u"pdfinfo"_s, {pdf});
    for (const QString &line : info.split(u'\n')) {
        if (line.startsWith(u"Pages:"_s))
            return line.mid(6).trimmed().toInt();
    }
    return 0;
}

// The PDF's text in the order it was drawn, every run of spaces (the narrow one before "PM"
// too) as one; of one page (from 1) when asked.
QString textOf(const QString &pdf, int page = 0)
{
    // Page 0 means the whole document; otherwise -f and -l name the same page as first and last.
    // simplified() also turns line breaks into spaces, so a sentence wrapped over two lines is
    // still found, but a text searched for must be simplified in the same way.
    QStringList arguments{u"-raw"_s};
    if (page > 0)
        arguments << u"-f"_s << QString::number(page) << u"-l"_s << QString::number(page);
    return poppler(u"pdftotext"_s, arguments << pdf << u"-"_s).simplified();
}

// One row of pdfimages -list: the picture's size in pixels and the resolution at which it is
// placed on the page.
struct Picture {
    int width = 0;
    int height = 0;
    int xPpi = 0;
    int yPpi = 0;
};

QList<Picture> picturesOf(const QString &pdf)
{
    QList<Picture> pictures;
    const QStringList lines = poppler(u"pdfimages"_s, {u"-list"_s, pdf}).split(u'\n');
    // Two lines of headings; then page, num, type, width, height, …, object, ID, x-ppi, y-ppi.
    for (const QString &line : lines.mid(2)) {
        const QStringList cells = line.simplified().split(u' ');
        // Cell 13 is the last one read, so shorter rows, such as the empty one after the final
        // line break, are skipped. Asking for the type "image" leaves out the masks that pdfimages
        // lists in rows of their own.
        if (cells.size() > 13 && cells[2] == u"image"_s)
            pictures.append(
                {cells[3].toInt(), cells[4].toInt(), cells[12].toInt(), cells[13].toInt()});
    }
    return pictures;
}

} // namespace

// Makes the record usable as a column type in addColumn and QFETCH. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(MissionRecord)

class IncidentReportTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test calls this before each data row as well, while initTestCase runs once before the
    // first test.
    void init();
    void thePdfOfASeededMissionHoldsItsWholeRecord_data();
    void thePdfOfASeededMissionHoldsItsWholeRecord();
    void aShortMissionFitsOnePage();
    void theReplayMapsLabelsLieOverThePaths();
    void aLongLogRunsOntoAThirdPage();
    void theNewestMissionIsLatest();
    void aFailedWriteKeepsTheFileThatWasThere();
    void theCsvHasARowForEveryMomentOfEitherPath();
    void theSuggestedNameCarriesTheLocalStart();
    void aRecordOfEndlessTextsAndStrayPointsIsReportedWithinBounds();
    void aDeviceIsNoPlaceForAReport();

private:
    QString outputPath(const QString &name) const { return m_output.filePath(name); }
    void writeHistory(const QList<MissionRecord> &records);

    // The directory and the reports in it are removed when the test object is destroyed.
    QTemporaryDir m_output;
};

void IncidentReportTest::initTestCase()
{
    // The fonts have to be registered before the first report is laid out, since the expected page
    // counts depend on how wide and high the text is.
    SBFont::registerBundled();
    // Without this check a missing tool would show up later as a report with no pages or no text.
    for (const QString &tool : {u"pdfinfo"_s, u"pdftotext"_s, u"pdfimages"_s})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), "run scripts/setup");
}

void IncidentReportTest::init()
{
    // This deletes whatever the data folder holds, so the tests must run where it is not a user's
    // own.
    QDir(DataFolder::path()).removeRecursively();
}

void IncidentReportTest::writeHistory(const QList<MissionRecord> &records)
{
    // A failed QVERIFY returns from this helper only. The test is marked as failed, but the
    // calling slot goes on.
    QVERIFY(DataFolder::replace(DataFolder::filePath(u"history.json"_s), Json::encode(records)));
}

void IncidentReportTest::thePdfOfASeededMissionHoldsItsWholeRecord_data()
{
    QTest::addColumn<MissionRecord>("written");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("notes");

    const QList<MissionRecord> history = seededHistory();
    QCOMPARE(history.size(), 3);
    QTest::newRow("visitor left") << withOutcome(history, Outcome::visitorLeft) << 2
                                  << QStringList();
    QTest::newRow("sent home") << withOutcome(history, Outcome::returnedByYou) << 2
                               << QStringList();
    QTest::newRow("ignored") << withOutcome(history, Outcome::ignored) << 1 << QStringList();
    // Turns the ignored mission into a real one whose snapshot name matches no picture. The
    // heading then loses its demo mark and the pages their simulated mark, but the number of
    // pictures stays the same, so something is still drawn in the snapshot's place.
    MissionRecord unpictured = withOutcome(history, Outcome::ignored);
    unpictured.id = u"M-7"_s;
    unpictured.snapshot = u"snapshot-nowhere"_s;
    unpictured.demo = false;
    unpictured.simulated = false;
    QTest::newRow("no snapshot art, a real mission") << unpictured << 1 << QStringList();
    MissionRecord noted = withOutcome(history, Outcome::returnedByYou);
    noted.verdictAtApproval = u"Gusty \u2014 27 of your 30 km/h limit"_s;
    // The margin is in seconds and is printed as minutes and seconds: 41.4 reads 0:41.
    noted.smallestHomeMargin = 41.4;
    QTest::newRow("with its launch notes")
        << noted << 2
        << QStringList{u"At launch: Gusty \u2014 27 of your 30 km/h limit"_s,
                       u"Smallest margin for the way home: 0:41"_s};
    MissionRecord pastReturn = withOutcome(history, Outcome::returnedByYou);
    pastReturn.verdictAtApproval = u"Ready to fly"_s;
    // A negative margin is printed as 0:00, not as a negative time.
    pastReturn.smallestHomeMargin = -12;
    QTest::newRow("past the point of return")
        << pastReturn << 2
        << QStringList{u"At launch: Ready to fly"_s, u"Smallest margin for the way home: 0:00"_s};
}

void IncidentReportTest::thePdfOfASeededMissionHoldsItsWholeRecord()
{
    QFETCH(MissionRecord, written);
    QFETCH(int, pages);
    QFETCH(QStringList, notes);

    writeHistory({written});
    const MissionRecord record = asStored(written);
    const QString pdf = outputPath(u"report.pdf"_s);
    // The command gives back an error text, so nullopt means that the report was written.
    QCOMPARE(ReportCommand::run(record.id, pdf), std::nullopt);

    QCOMPARE(pageCount(pdf), pages);

    // The title, the site and the local zone beside the start, then the outcome, come first.
    const QString text = textOf(pdf);
    const QString zone = record.start.toLocalTime().timeZoneAbbreviation();
    // The heading below spells out GMT, so a machine in another zone fails here, with a clear
    // reason, and not in the long text comparison.
    QCOMPARE(zone, u"GMT"_s);
    const QString heading = u"Home \u00b7 "_s + LocaleFormat::fullDateShortTime(record.start)
                            + u" GMT"_s + (record.demo ? u" \u00b7 demo"_s : QString())
                            + u" Incident report "_s + rawValue(record.outcome).toString();
    // On a simulated mission the mark may be drawn before the heading, so either start is
    // accepted.
    QVERIFY2(text.startsWith(heading.simplified())
                 || text.startsWith(ReportTexts::simulatedMark() + u' ' + heading.simplified()),
             qPrintable(text));
    // In the last entry one arg() fills both places: with two pages it gives "Page 2 of 2", the
    // footer of the last page.
    QStringList expected{u"Who"_s,
                         RecordTexts::who(record),
                         u"Seen by"_s,
                         RecordTexts::seenBy(record),
                         RecordTexts::snapshotCaption(record),
                         record.id,
                         u"Made with Corvane " CORVANE_VERSION ""_s,
                         u"Page %1 of %1"_s.arg(pages)};
    if (flew(record.outcome))
        expected << u"Flight"_s << RecordTexts::flight(record) << notes;
    for (const Notice &notice : std::as_const(record.notices))
        expected << (ReportTexts::clockTime(notice.time) + u' ' + notice.text).simplified();
    for (const QString &line : std::as_const(expected))
        QVERIFY2(text.contains(line), qPrintable(u"no \"%1\" in: %2"_s.arg(line, text)));
    // The search is case sensitive and covers the whole report, so no other text on the report of
    // a mission that did not fly may contain "Flight" with a capital.
    QCOMPARE(text.contains(u"Flight"_s), flew(record.outcome));
    QCOMPARE(text.contains(u"At launch: "_s), !notes.isEmpty());
    QCOMPARE(text.contains(u"Smallest margin"_s), !notes.isEmpty());

    // The moments in the order they came, each at its time with the zone.
    const QList<ReportMoment> moments =
        ReportMoments::of(record, ReplayTiming::of(record), Site::demo());
    // `at` moves past each caption once it is found, so the next is searched for only in the text
    // after it. That proves the order, and two equal captions have to appear twice.
    qsizetype at = 0;
    double second = 0;
    for (const ReportMoment &moment : moments) {
        QVERIFY(moment.second >= second);
        second = moment.second;
        const QString caption =
            (moment.title + u' ' + ReportTexts::momentTime(record, moment.second)).simplified();
        const qsizetype found = text.indexOf(caption, at);
        QVERIFY2(found >= at, qPrintable(caption));
        at = found + caption.size();
    }
    QCOMPARE(text.contains(u"Drone launched"_s), flew(record.outcome));
    QCOMPARE(text.contains(u"Mission ended"_s), false);
    QCOMPARE(text.contains(u"Alert ended"_s), !flew(record.outcome));

    // Marked on every page when the simulator played it, and only then.
    for (int page = 1; page <= pages; ++page) {
        QCOMPARE(textOf(pdf, page).count(ReportTexts::simulatedMark()), record.simulated ? 1 : 0);
    }

    // The replay map, the moments and the snapshot, each at the page's 300 dpi.
    const QList<Picture> pictures = picturesOf(pdf);
    // The 2 stands for the replay map and the snapshot; the rest is one picture per moment. The
    // size is compared first, so the access to pictures[0] below is within range.
    QCOMPARE(pictures.size(), 2 + moments.size());
    // The replay map is drawn first. At 300 dpi, 1500 pixels are 5 inches, so it has to be wider
    // than that on the page.
    QVERIFY(pictures[0].width > 1500);
    for (const Picture &picture : pictures) {
        QCOMPARE(picture.xPpi, 300);
        QCOMPARE(picture.yPpi, 300);
    }
}

void IncidentReportTest::aShortMissionFitsOnePage()
{
    // Launched at once and sent home after a few seconds of following, as the demo tour does.
    const QDateTime start(QDate(2026, 12, 17), QTime(21, 4, 12), QTimeZone::systemTimeZone());
    const std::optional<MissionRecord> record =
        Simulator::rehearse(Scenario::driveway, 3.0, 25.0, start, Settings());
    // The rehearsal may return no record, so this has to come before the first dereference.
    QVERIFY(record);
    QCOMPARE(record->outcome, Outcome::returnedByYou);
    const QString pdf = outputPath(u"short.pdf"_s);
    // The record goes straight to the writer, with no history file between, so the texts below are
    // compared with the record itself.
    QCOMPARE(IncidentReport::writePdf(*record, Settings(), pdf), std::nullopt);
    QCOMPARE(pageCount(pdf), 1);
    const QString text = textOf(pdf);
    QVERIFY(text.contains(RecordTexts::flight(*record)));
    QVERIFY(text.contains(u"Page 1 of 1"_s));
    for (const Notice &notice : std::as_const(record->notices))
        QVERIFY(text.contains(notice.text));
}

void IncidentReportTest::theReplayMapsLabelsLieOverThePaths()
{
    const QSize size(480, 320);
    const Settings settings;
    MissionRecord record;
    record.start = QDateTime(QDate(2026, 12, 17), QTime(22, 47), QTimeZone::utc());
    record.end = record.start.addSecs(60);
    record.outcome = Outcome::ignored;

    // Where "YOUR BOUNDARY" goes on the map; a visitor's path then runs right through it.
    LiveState base = LiveState::initial();
    // The mission has no path yet, so the label's place is worked out on a map with nothing across
    // it.
    SiteMapScene scene = SiteMapScene::make(base, settings, record, true);
    const SiteMapTransform transform(scene.backdrop.siteSize, QSizeF(size));
    SiteMapLabelCache labels;
    const QRectF label = SiteMapLabelLayout::make(scene, transform, labels).backdrop.boundary;
    QVERIFY(!label.isEmpty());
    const QPointF origin = transform.map(P{0, 0});
    // Undoes the map's transform to get from the label's centre to a height on the site. With an
    // origin at 10 and a scale of 3, for example, a centre at 160 gives (160 - 10) / 3 = 50.
    const double y = (label.center().y() - origin.y()) / transform.scale();
    MissionRecord crossed = record;
    // Lays 118 points one unit apart, from x = 120 down to x = 3, all at the label's height.
    for (double x = 120; x >= 3; x -= 1)
        crossed.visitorPath.append(P{x, y});

    const auto replay = [&](const MissionRecord &r) {
        return ReportMaps(r, ReplayTiming::of(r), settings, Site::demo()).replay(size);
    };
    const QImage bare = replay(record);
    const QImage withPath = replay(crossed);
    QCOMPARE(withPath.size(), bare.size());
    // Where the label is inked in its own colour without the path, it still is with it.
    const qreal ratio = bare.devicePixelRatio();
    // The label's rectangle is in logical units but pixelColor counts device pixels, hence the
    // ratio. toAlignedRect rounds outward, so pixels covered in part are looked at too.
    const QRect pixels = QRectF(label.topLeft() * ratio, label.size() * ratio).toAlignedRect();
    // Adds up the differences of the three channels. A colour off by 4 in each has a distance of
    // 12: not near within 12, but near within 24. The wider limit is for the map with the path,
    // where a slight change of shade is allowed.
    const auto nearTeal = [](const QColor &c, int within) {
        const QColor teal = SB::dTeal;
        return std::abs(c.red() - teal.red()) + std::abs(c.green() - teal.green())
                   + std::abs(c.blue() - teal.blue())
               < within;
    };
    int ink = 0;
    int changed = 0;
    for (int py = pixels.top(); py <= pixels.bottom(); ++py) {
        for (int px = pixels.left(); px <= pixels.right(); ++px) {
            if (!nearTeal(bare.pixelColor(px, py), 12))
                continue;
            ++ink;
            if (!nearTeal(withPath.pixelColor(px, py), 24))
                ++changed;
        }
    }
    // Without enough inked pixels the loop would have nothing to compare, and `changed` would be 0
    // whatever was drawn.
    QVERIFY2(ink > 20, qPrintable(QString::number(ink)));
    QCOMPARE(changed, 0);
}

void IncidentReportTest::aLongLogRunsOntoAThirdPage()
{
    MissionRecord record = withOutcome(seededHistory(), Outcome::visitorLeft);
    // The mission fills two pages as seeded, and these fifty lines push it onto a third. Finding
    // the first and the last of them shows that neither end of the log was dropped.
    for (int i = 0; i < 50; ++i) {
        record.notices.append(
            Notice::make(u"Gust number %1 — recovered"_s.arg(i), Notice::Level::info, record.end));
    }
    const QString pdf = outputPath(u"long.pdf"_s);
    QCOMPARE(IncidentReport::writePdf(record, Settings(), pdf), std::nullopt);

    QCOMPARE(pageCount(pdf), 3);
    const QString text = textOf(pdf);
    QVERIFY(text.contains(u"Gust number 0 — recovered"_s));
    QVERIFY(text.contains(u"Gust number 49 — recovered"_s));
    QVERIFY(text.contains(u"Page 3 of 3"_s));
}

void IncidentReportTest::theNewestMissionIsLatest()
{
    const QList<MissionRecord> history = seededHistory();
    writeHistory(history);
    const QString pdf = outputPath(u"latest.pdf"_s);
    QCOMPARE(ReportCommand::run(u"latest"_s, pdf), std::nullopt);
    // The seeded list has its newest mission first, so front() is the one that "latest" has to
    // pick.
    QVERIFY(textOf(pdf).contains(history.front().id));
}

void IncidentReportTest::aFailedWriteKeepsTheFileThatWasThere()
{
    // The history and the earlier report have to be written before the limit is set, because it
    // holds for each file this process writes.
    writeHistory(seededHistory());
    const QString pdf = outputPath(u"kept/report.pdf"_s);
    QVERIFY(QDir().mkpath(outputPath(u"kept"_s)));
    QFile before(pdf);
    QVERIFY(before.open(QIODevice::WriteOnly));
    before.write("the earlier report");
    before.close();

    // A file-size limit far below any report makes the write fail part way, as a full disk
    // would; with the signal ignored the write returns the error instead of ending the test.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, to 65,536 bytes. The hard limit stays, so the process may
    // raise the soft one again without special rights.
    small.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::optional<QString> error = ReportCommand::run(u"latest"_s, pdf);
    // The limit and the signal handler are put back before the result is checked: a failed check
    // leaves the slot at once, and the tests after it would run under the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(error);
    // In the system's words: a disk that fills part way through a write says nothing more.
    QCOMPARE(*error, u"can't write "_s + pdf + u": File too large"_s);
    QFile after(pdf);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), "the earlier report");
    // The folder may hold nothing but the earlier report, so a half-written temporary file left
    // behind fails the test.
    QCOMPARE(QDir(outputPath(u"kept"_s)).entryList(QDir::Files), QStringList{u"report.pdf"_s});
}

void IncidentReportTest::theCsvHasARowForEveryMomentOfEitherPath()
{
    MissionRecord record;
    record.id = u"M-1"_s;
    record.start = QDateTime(QDate(2026, 12, 17), QTime(22, 47), QTimeZone::utc());
    record.end = record.start.addSecs(10);
    record.visitorPath = {{0, 0}, {1, 0}, {2, 0}};
    record.dronePath = {{10, 5}, {11, 5.1}, {12, 5.2}};
    // The drone's points start at the time of this notice. Its three points then share the
    // remaining 5 s in two steps of 2.5 s, which gives 5, 7.5 and 10 s.
    record.notices = {
        Notice::make(u"You approved the launch"_s, Notice::Level::good, record.start.addSecs(5))};
    writeHistory({record});
    const QString csv = outputPath(u"samples.csv"_s);
    QCOMPARE(ReportCommand::run(record.id, csv), std::nullopt);

    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The visitor at 0, 5 and 10 s; the drone from its take-off at 5 s to the end.
    QCOMPARE(file.readAll(), "time_s,drone_x,drone_y,visitor_x,visitor_y\n"
                             "0.000,,,0.00,0.00\n"
                             "5.000,10.00,5.00,1.00,0.00\n"
                             "7.500,11.00,5.10,,\n"
                             "10.000,12.00,5.20,2.00,0.00\n");
}

void IncidentReportTest::theSuggestedNameCarriesTheLocalStart()
{
    MissionRecord record;
    // The start is handed over in UTC, but the name shows the local time. The 30 seconds are
    // dropped, not rounded up to 22-48, and a hyphen takes the place of the colon.
    record.start = QDateTime(QDate(2026, 12, 17), QTime(22, 47, 30)).toUTC();
    QCOMPARE(IncidentReport::suggestedFileName(record), u"Corvane incident 2026-12-17 22-47.pdf"_s);
}

// As a careless file might hold it: a camera name and a label of 10 MB, 10,000 notices, and
// coordinates of ±1e308 among the drone's points.
void IncidentReportTest::aRecordOfEndlessTextsAndStrayPointsIsReportedWithinBounds()
{
    MissionRecord record = withOutcome(seededHistory(), Outcome::visitorLeft);
    const QString endless(10'000'000, u'n');
    record.cameraName = endless;
    record.label = endless;
    constexpr double largest = std::numeric_limits<double>::max();
    // Counted before the two stray points go in, because the CSV at the end must hold exactly this
    // many drone positions.
    const qsizetype flown = record.dronePath.size();
    record.dronePath.insert(flown / 2, {largest, -largest});
    record.dronePath.append({-largest, largest});
    const Notice first = record.notices.front();
    for (int i = 0; i < 10'000; ++i)
        record.notices.append(Notice::make(u"Line %1"_s.arg(i), Notice::Level::info, record.end));
    writeHistory({record});

    const QString pdf = outputPath(u"endless.pdf"_s);
    QCOMPARE(ReportCommand::run(record.id, pdf), std::nullopt);
    const QString text = textOf(pdf);
    // Printing even one of the two names in full would take 10,000,000 characters.
    QVERIFY(text.size() < 200'000);
    // The cut names, as far as their columns show them.
    QVERIFY(text.contains(u"n camera snapshot"_s));
    QVERIFY(text.contains(u"n \u00b7 90% sure it's no one you know"_s));
    QVERIFY(!text.contains(QString(TextBounds::nameLength, u'n')));
    QVERIFY(text.contains(first.text));
    // 500 notices are printed and the rest are only counted. With 5 seeded notices, for example,
    // there would be 10,005, and the line would say 9,505 with the English thousands separator.
    QVERIFY(text.contains(u"\u2026 and %1 more notices"_s.arg(
        QLocale(QLocale::English).toString(record.notices.size() - 500))));
    QVERIFY(text.contains(u"Line 9999"_s));
    QVERIFY(!text.contains(u"Line 9599 "_s));

    const QString csv = outputPath(u"endless.csv"_s);
    QCOMPARE(ReportCommand::run(record.id, csv), std::nullopt);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = file.readAll().split('\n');
    qsizetype droneCells = 0;
    for (const QByteArray &row : rows.mid(1)) {
        // Written out with two decimals, a stray coordinate would run to more than 300 digits, so
        // a short row shows that none got in.
        QVERIFY2(row.size() < 60, row.left(80).constData());
        // Cell 1 is drone_x, and a filled one adds 1. value() gives an empty cell when the row is
        // too short, as the one after the last line break is.
        droneCells += !row.split(',').value(1).isEmpty();
    }
    QCOMPARE(droneCells, flown);
}

// Asked only: were a device written, run as root it would be replaced by a regular file. The
// command line's tests write to FIFOs, sockets and links of their own.
void IncidentReportTest::aDeviceIsNoPlaceForAReport()
{
    QCOMPARE(ReportTarget::problem(u"/dev/null"_s), u"it is a device, not a regular file"_s);
    const QString link = outputPath(u"null.pdf"_s);
    // The link has an ordinary PDF name, so the device is found only by following it.
    QVERIFY(QFile::link(u"/dev/null"_s, link));
    QCOMPARE(ReportTarget::problem(link),
             u"it is a symbolic link to a device, not to a regular file"_s);
    // A file that does not exist yet is a fine target as long as its folder exists. The next check
    // has the folder missing too, and the message names that folder, not the file.
    QCOMPARE(ReportTarget::problem(outputPath(u"new.pdf"_s)), std::nullopt);
    QCOMPARE(ReportTarget::problem(outputPath(u"nowhere/new.pdf"_s)),
             u"there is no folder "_s + outputPath(u"nowhere"_s));
}

// Unlike an appless main, this one creates the application object first, which Qt needs for the
// fonts and images the reports are drawn with.
QTEST_MAIN(IncidentReportTest)
#include "tst_incident_report.moc"
