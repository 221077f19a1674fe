/*
 * Moves the replay of a recorded mission with mouse, keys and direct calls on its clock, and
 * checks that map, log highlight, time text and buttons follow. init() builds a fresh rig for each
 * test, and show() has to fill it before the accessors for detail, transport and clock are used.
 * The clock's optional time is what ties the parts together: nullopt stands for the still picture,
 * and a set time has to reach the map as well. The expected seconds and texts follow from the one
 * 100 s flight that flight() makes.
 */
#include "HistoryRig.h"
#include "PaintCounter.h"
#include "design/SBFont.h"
#include "design/components/SBButton.h"
#include "screens/common/LogLine.h"
#include "screens/history/RecordDetail.h"
#include "screens/history/RecordLog.h"
#include "screens/history/ReplayClock.h"
#include "screens/history/ReplayPlayButton.h"
#include "screens/history/ReplayScrubber.h"
#include "screens/history/ReplayTimeText.h"
#include "screens/history/ReplayTransport.h"
#include "screens/sitemap/SiteMap.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A flight of 100 s whose log has notices at 0, 9 and 95 s.
MissionRecord flight(const QString &id)
{
    MissionRecord record = HistoryRig::record(id, Outcome::visitorLeft, 30, false, 100);
    // The times are offsets from the record's own start, so in replay seconds they stay 0, 9 and
    // 95 whatever start the rig gives. The tests count on this order: index 2 is the notice at 95
    // s, among the scrubber's ticks and the log's lines alike.
    record.notices = {
        Notice::make(u"Driveway camera: someone you don't know"_s, Notice::Level::alert,
                     record.start),
        Notice::make(u"You approved the launch"_s, Notice::Level::info, record.start.addSecs(9)),
        Notice::make(u"Back on the pad"_s, Notice::Level::good, record.start.addSecs(95)),
    };
    return record;
}

} // namespace

class ReplayTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void theDetailShowsItsStillPictureUntilTheReplayIsMoved();
    void clickingTheScrubberMovesTheReplayThere();
    void keysMoveTheReplay_data();
    void keysMoveTheReplay();
    void spacePlaysAndPausesAndTheButtonSaysWhatItWillDo();
    void theScrubberHasATickPerNoticeThatShowsIt();
    void theLogHighlightsTheLatestNoticeByTheReplayTime_data();
    void theLogHighlightsTheLatestNoticeByTheReplayTime();
    void clickingALogLineMovesTheReplayToItsNotice();
    void fourTimesIsTheFirstSpeedAndAPressChoosesAnother();
    void choosingAnotherRecordStopsTheReplay();
    void aPausedReplayDoesNotRepaintTheMap();
    void playingRunsOnToTheEndAndStops();
    void saveReportWritesThePdfWhereTheUserChose();
    void withoutAWriterThereIsNoSaveButton();

private:
    // The reference points into the rig's view, so it must not be kept past cleanup().
    RecordDetail &show(const QList<MissionRecord> &history);
    // This accessor and the two below go through the rig at each call and dereference what they
    // get, so a test has to call show() first.
    RecordDetail &detail() { return *m_rig->view().detail(); }
    ReplayTransport &transport() { return *detail().transport(); }
    ReplayClock &clock() { return *detail().replayClock(); }

    // Rebuilt for each test and each data row, so a speed, a selection or a replay time cannot
    // carry over to the next.
    std::unique_ptr<HistoryRig> m_rig;
};

void ReplayTest::initTestCase()
{
    // Zone and locale hold for the whole process, so they are fixed before the first page is
    // built; otherwise texts with times or numbers could follow the machine's settings.
    qputenv("TZ", "UTC");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SBFont::registerBundled();
}

void ReplayTest::init()
{
    m_rig = std::make_unique<HistoryRig>();
}

void ReplayTest::cleanup()
{
    // Assigning a new rig in init() alone would build it while the old one still lived, as
    // make_unique runs before the old object is deleted.
    m_rig.reset();
}

RecordDetail &ReplayTest::show(const QList<MissionRecord> &history)
{
    // The history goes in first, so the page has a record to show when it opens.
    m_rig->makeStore(history);
    m_rig->show();
    return detail();
}

void ReplayTest::theDetailShowsItsStillPictureUntilTheReplayIsMoved()
{
    show({flight(u"a"_s)});

    // nullopt, not 0.0: a replay nobody has moved is a state of its own, although the text already
    // reads 0:00 of the flight's 100 s, which is 1:40.
    QCOMPARE(detail().replayMap()->replayTime(), std::nullopt);
    QCOMPARE(transport().timeText()->text(), u"0:00 / 1:40"_s);
    QVERIFY(!detail().log()->highlighted());
}

void ReplayTest::clickingTheScrubberMovesTheReplayThere()
{
    show({flight(u"a"_s)});
    ReplayScrubber &scrubber = *transport().scrubber();

    // pointAt() turns a second into a place on the scrubber, so the click does not depend on how
    // wide the page is.
    QTest::mouseClick(&scrubber, Qt::LeftButton, {}, scrubber.pointAt(30).toPoint());

    QVERIFY(clock().time());
    // toPoint() rounds to a whole pixel, so the second that was hit is near 30 but need not be
    // exactly 30. The map is then compared exactly, since it has to carry the clock's own value.
    QVERIFY2(std::abs(*clock().time() - 30) < 1, qPrintable(QString::number(*clock().time())));
    QCOMPARE(detail().replayMap()->replayTime(), clock().time());
    QCOMPARE(transport().timeText()->text(), u"0:30 / 1:40"_s);
}

void ReplayTest::keysMoveTheReplay_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("onTheButton");
    QTest::addColumn<double>("second");
    // The still picture counts as second 0 here, so one step of 5 s leads to 5.
    QTest::newRow("right from the still picture") << QList<int>{Qt::Key_Right} << false << 5.0;
    QTest::newRow("right twice") << QList<int>{Qt::Key_Right, Qt::Key_Right} << false << 10.0;
    QTest::newRow("end") << QList<int>{Qt::Key_End} << false << 100.0;
    QTest::newRow("left from the end") << QList<int>{Qt::Key_End, Qt::Key_Left} << false << 95.0;
    QTest::newRow("home from the end") << QList<int>{Qt::Key_End, Qt::Key_Home} << false << 0.0;
    // A step back from 0 is held at 0, and it still leaves the still picture: the time becomes 0.0
    // instead of staying nullopt.
    QTest::newRow("left stops at the start") << QList<int>{Qt::Key_Left} << false << 0.0;
    // With the focus on the play button the same keys have to reach the replay.
    QTest::newRow("right with the play button focused") << QList<int>{Qt::Key_Right} << true << 5.0;
    QTest::newRow("end with the play button focused") << QList<int>{Qt::Key_End} << true << 100.0;
}

void ReplayTest::keysMoveTheReplay()
{
    QFETCH(QList<int>, keys);
    QFETCH(bool, onTheButton);
    QFETCH(double, second);
    show({flight(u"a"_s)});
    QWidget *target =
        onTheButton ? static_cast<QWidget *>(transport().playButton()) : transport().scrubber();

    for (const int key : keys)
        QTest::keyClick(target, Qt::Key(key));

    // Optionals are compared exactly, without the tolerance QCOMPARE gives plain doubles. That
    // works because the steps land on whole seconds.
    QCOMPARE(clock().time(), std::optional(second));
    QCOMPARE(detail().replayMap()->replayTime(), std::optional(second));
    QVERIFY(!clock().isPlaying());
}

void ReplayTest::spacePlaysAndPausesAndTheButtonSaysWhatItWillDo()
{
    show({flight(u"a"_s)});
    ReplayPlayButton &button = *transport().playButton();
    QCOMPARE(button.accessibleName(), u"Play replay"_s);

    // The key goes to the scrubber, not to the button, so the button's name has to follow the
    // clock and not a press of its own.
    QTest::keyClick(transport().scrubber(), Qt::Key_Space);
    QVERIFY(clock().isPlaying());
    QCOMPARE(button.accessibleName(), u"Pause replay"_s);
    // The clock is running by now, so the test can ask that there is a time but not which one.
    QVERIFY(detail().replayMap()->replayTime());

    QTest::keyClick(transport().scrubber(), Qt::Key_Space);
    QVERIFY(!clock().isPlaying());
    QCOMPARE(button.accessibleName(), u"Play replay"_s);
}

void ReplayTest::theScrubberHasATickPerNoticeThatShowsIt()
{
    show({flight(u"a"_s)});
    const ReplayScrubber &scrubber = *transport().scrubber();

    QCOMPARE(scrubber.ticks().size(), 3);
    QCOMPARE(scrubber.ticks()[2].level, Notice::Level::good);
    // 9 s is where the second notice's tick stands. 50 s, tried next, lies far from the ticks at 9
    // and 95, so there is no text.
    QCOMPARE(scrubber.tickTextAt(scrubber.pointAt(9).toPoint()),
             u"0:09 \u00b7 You approved the launch"_s);
    QCOMPARE(scrubber.tickTextAt(scrubber.pointAt(50).toPoint()), QString());
}

void ReplayTest::theLogHighlightsTheLatestNoticeByTheReplayTime_data()
{
    QTest::addColumn<double>("second");
    QTest::addColumn<qsizetype>("line");
    // The cast gives the value the column's exact type, which a test row checks for each value it
    // is given.
    QTest::newRow("at the start") << 0.0 << qsizetype(0);
    QTest::newRow("just before the second notice") << 8.9 << qsizetype(0);
    QTest::newRow("at the second notice") << 9.0 << qsizetype(1);
    QTest::newRow("between the last two") << 60.0 << qsizetype(1);
    QTest::newRow("at the end") << 100.0 << qsizetype(2);
}

void ReplayTest::theLogHighlightsTheLatestNoticeByTheReplayTime()
{
    QFETCH(double, second);
    QFETCH(qsizetype, line);
    show({flight(u"a"_s)});

    clock().seek(second);

    QCOMPARE(detail().log()->highlighted(), std::optional(line));
}

void ReplayTest::clickingALogLineMovesTheReplayToItsNotice()
{
    show({flight(u"a"_s)});
    RecordLog &log = *detail().log();
    QSignalSpy clicked(&log, &RecordLog::lineClicked);

    // The click is sent to the log itself, at a place taken from the line's geometry. That
    // geometry is in the coordinates of the line's parent, so this relies on the lines being
    // direct children of the log.
    QTest::mouseClick(&log, Qt::LeftButton, {}, log.lines()[2]->geometry().center());

    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clock().time(), std::optional(95.0));
    QCOMPARE(log.highlighted(), std::optional(qsizetype(2)));
}

void ReplayTest::fourTimesIsTheFirstSpeedAndAPressChoosesAnother()
{
    show({flight(u"a"_s)});
    const QList<SBButton *> speeds = transport().speedButtons();
    QCOMPARE(speeds.size(), 3);
    QCOMPARE(speeds[0]->text(), u"1\u00d7"_s);
    QCOMPARE(clock().speed(), 4);
    QVERIFY(speeds[1]->isChecked() && !speeds[0]->isChecked() && !speeds[2]->isChecked());

    QTest::mouseClick(speeds[2], Qt::LeftButton);
    QCOMPARE(clock().speed(), 16);
    QVERIFY(speeds[2]->isChecked() && !speeds[1]->isChecked());

    // A second press on the chosen speed must leave it checked, where a plain checkable button
    // would switch itself off and leave no speed chosen.
    QTest::mouseClick(speeds[2], Qt::LeftButton);
    QVERIFY(speeds[2]->isChecked());
}

void ReplayTest::choosingAnotherRecordStopsTheReplay()
{
    show({flight(u"a"_s), flight(u"b"_s)});
    // Both a time and a running clock are set up, so the checks below can tell that each of them
    // is cleared.
    clock().seek(40);
    clock().play();

    m_rig->store().setSelectedRecord(u"b"_s);

    QCOMPARE(detail().record()->id, u"b"_s);
    QVERIFY(!clock().isPlaying());
    QCOMPARE(clock().time(), std::nullopt);
    QCOMPARE(detail().replayMap()->replayTime(), std::nullopt);
    QVERIFY(!detail().log()->highlighted());
    QCOMPARE(transport().timeText()->text(), u"0:00 / 1:40"_s);
}

void ReplayTest::aPausedReplayDoesNotRepaintTheMap()
{
    show({flight(u"a"_s)});
    SiteMap &map = *detail().replayMap();
    clock().seek(40);
    PaintCounter paints(&map);
    // Waits for the paint that the move to 40 s still owes, or it would be counted in the quiet
    // stretch below.
    QTRY_VERIFY(paints.count() > 0);

    paints.reset();
    QTest::qWait(200);
    QCOMPARE(paints.count(), 0);

    clock().play();
    // Shows that the counter does see the map's paints, so the zero above means something.
    QTRY_VERIFY(paints.count() > 0);
}

void ReplayTest::playingRunsOnToTheEndAndStops()
{
    show({flight(u"a"_s)});
    // Each beat of the frame clock is ten seconds of the wall clock here.
    qint64 now = 0;
    // In real time the 100 s would take 25 s at the first speed of 4, longer than the 5 s that
    // wait() allows by default. The function refers to the local `now`, so it is replaced below
    // before this test returns.
    clock().setClock([&now] { return now += 10'000; });
    QSignalSpy stopped(&clock(), &ReplayClock::playingChanged);

    clock().play();

    QVERIFY(stopped.wait());
    // The spy may also hold the change to playing, so the last entry is the one that tells of the
    // stop.
    QCOMPARE(stopped.last().first().toBool(), false);
    QCOMPARE(clock().time(), std::optional(100.0));
    QCOMPARE(transport().timeText()->text(), u"1:40 / 1:40"_s);
    // Playing again starts from the start.
    clock().setClock({});
    clock().play();
    QVERIFY(clock().position() < 100);
    clock().pause();
}

void ReplayTest::saveReportWritesThePdfWhereTheUserChose()
{
    show({flight(u"a"_s)});
    QTemporaryDir folder;
    const QString chosen = folder.filePath(u"report.pdf"_s);
    QString offered;
    QString written;
    std::optional<MissionRecord> writtenRecord;
    // These functions open no dialog and write no file; they note what the detail passes on. The
    // path from askPath is the one writePdf must receive.
    detail().setReportWriter({
        .suggestedFileName = [](const MissionRecord &) { return u"Corvane incident.pdf"_s; },
        .writePdf =
            [&](const MissionRecord &record, const SafetySettings &, const QString &path) {
                writtenRecord = record;
                written = path;
                // An empty optional reports success; a text in it would be the reason for a
                // failure.
                return std::optional<QString>();
            },
        .askPath =
            [&](QWidget *, const QString &suggested) {
                offered = suggested;
                return chosen;
            },
    });
    SBButton &save = *detail().saveButton();
    QVERIFY(save.isVisible());
    QCOMPARE(save.text(), u"Save report\u2026"_s);

    QTest::mouseClick(&save, Qt::LeftButton);

    // What is offered is a whole path, the folder put in front of the suggested name.
    QVERIFY2(offered.endsWith(u"/Corvane incident.pdf"_s), qPrintable(offered));
    QCOMPARE(written, chosen);
    QCOMPARE(writtenRecord->id, u"a"_s);
}

void ReplayTest::withoutAWriterThereIsNoSaveButton()
{
    show({flight(u"a"_s)});
    // The button exists even so; it is hidden until a writer has been set.
    QVERIFY(!detail().saveButton()->isVisible());
}

QTEST_MAIN(ReplayTest)
#include "tst_replay.moc"
