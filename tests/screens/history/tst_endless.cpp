/*
 * Feeds the history page records with huge texts and very long logs, and checks what the list, the
 * detail, the log and the scrubber make of them. Each test changes a small record from flight(),
 * puts it in a fresh store and shows the page on it. The store keeps the data whole, and the
 * shortening is checked in the widgets, including their accessible names. Shown lines and notices
 * are therefore numbered differently once a log has a gap, which the last test follows through to
 * a click.
 */
#include "HistoryRig.h"
#include "design/SBFont.h"
#include "model/TextBounds.h"
#include "screens/common/ActivityRow.h"
#include "screens/common/LogLine.h"
#include "screens/history/HistoryList.h"
#include "screens/history/RecordDetail.h"
#include "screens/history/RecordLog.h"
#include "screens/history/ReplayClock.h"
#include "screens/history/ReplayScrubber.h"
#include "screens/history/ReplayTransport.h"

#include <QLabel>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString endless(10'000'000, u'n');
// The ellipsis counts towards the limit, so the cut text is nameLength characters long in all.
const QString cutName = QString(TextBounds::nameLength - 1, u'n') + u'\u2026';

// The log tests pass the number of notices as the length, so a log with one notice a second fits
// within its record.
MissionRecord flight(int seconds = 90)
{
    return HistoryRig::record(u"M-1"_s, Outcome::visitorLeft, 5, false, seconds);
}

// A notice a second, from the record's start on.
QList<Notice> numberedNotices(const MissionRecord &record, int count)
{
    // Line i is placed i seconds after the start, so a line's number is also its moment in the
    // replay.
    QList<Notice> notices;
    notices.reserve(count);
    for (int i = 0; i < count; ++i) {
        notices.append(
            Notice::make(u"Line %1"_s.arg(i), Notice::Level::info, record.start.addSecs(i)));
    }
    return notices;
}

// Compares whole texts and does not ask whether the label is visible.
bool anyLabelShows(const QWidget &widget, const QString &text)
{
    const auto labels = widget.findChildren<QLabel *>();
    return std::any_of(labels.cbegin(), labels.cend(),
                       [&](const QLabel *label) { return label->text() == text; });
}

} // namespace

// A history file with a record that never ends: a label or a camera's name of 10 MB, a notice
// of 10 MB, a log of 10,000 lines. The page opens with every text cut to its length and of the
// log its oldest 100 and newest 400 lines, the rest counted in one.
class EndlessRecordTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void aLongNameIsCutInTheListAndTheDetail_data();
    void aLongNameIsCutInTheListAndTheDetail();
    void aLongNoticeIsCutToFiveHundredCharacters();
    void aLongLogShowsItsOldestAndNewestLinesAndCountsTheRest_data();
    void aLongLogShowsItsOldestAndNewestLinesAndCountsTheRest();
    void aLineAfterTheGapSeeksToItsOwnMoment();
};

void EndlessRecordTest::initTestCase()
{
    SBFont::registerBundled();
}

// A long label replaces the person in the list and the detail, while a long camera name is cut in
// the title and in the line telling which camera saw it.
void EndlessRecordTest::aLongNameIsCutInTheListAndTheDetail_data()
{
    QTest::addColumn<bool>("label");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("seenBy");

    QTest::newRow("label") << true << cutName + u" \u00b7 Driveway"_s
                           << cutName + u" \u00b7 91% sure it's no one you know"_s
                           << u"Driveway camera"_s;
    QTest::newRow("camera's name")
        << false << u"Unknown person \u00b7 "_s + cutName
        << u"Unknown person \u00b7 91% sure it's no one you know"_s << cutName + u" camera"_s;
}

void EndlessRecordTest::aLongNameIsCutInTheListAndTheDetail()
{
    QFETCH(bool, label);
    QFETCH(QString, title);
    QFETCH(QString, who);
    QFETCH(QString, seenBy);

    MissionRecord record = flight();
    (label ? record.label : record.cameraName) = endless;
    HistoryRig rig;
    rig.makeStore({record});
    HistoryView &view = rig.show();
    // The store still holds the full label, so the cutting is done for display. In the camera row
    // the label is the usual "Unknown person", 14 characters.
    QCOMPARE(rig.store().history().front().label.size(), label ? endless.size() : 14);

    const ActivityRow *row = view.list()->rowAt(0);
    QVERIFY(row);
    QCOMPARE(ActivityRow::titleLine(row->record()), title);
    // The accessible name has to start with the cut title too, or a screen reader would be handed
    // all ten million characters.
    QVERIFY(row->accessibleName().startsWith(title + u", "_s));
    QVERIFY(anyLabelShows(*view.detail(), who));
    QVERIFY(anyLabelShows(*view.detail(), seenBy));
}

void EndlessRecordTest::aLongNoticeIsCutToFiveHundredCharacters()
{
    MissionRecord record = flight();
    record.notices.append(Notice::make(endless, Notice::Level::info, record.start.addSecs(9)));
    HistoryRig rig;
    rig.makeStore({record});
    HistoryView &view = rig.show();

    const QList<LogLine *> lines = view.detail()->log()->lines();
    // The record comes with one notice of its own, so the long one is the second line and the
    // second tick.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[1]->text(), QString(TextBounds::noticeLength - 1, u'n') + u'\u2026');
    // The margin of 20 leaves room for what the line adds around the notice's text.
    QVERIFY(lines[1]->accessibleName().size() < TextBounds::noticeLength + 20);
    const QList<ReplayScrubber::Tick> ticks = view.detail()->transport()->scrubber()->ticks();
    QCOMPARE(ticks.size(), 2);
    QVERIFY(ticks[1].text.endsWith(u'\u2026'));
    QVERIFY(ticks[1].text.size() < TextBounds::noticeLength + 20);
}

// The limit is 500 lines, 100 oldest and 400 newest. At 500 nothing is left out; at 501 one notice
// is, and the singular is used; at 10,000 it is 9,500.
void EndlessRecordTest::aLongLogShowsItsOldestAndNewestLinesAndCountsTheRest_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("gap");

    QTest::newRow("500 lines") << 500 << 500 << QString();
    QTest::newRow("501 lines") << 501 << 500 << u"\u2026 and 1 more notice"_s;
    QTest::newRow("10,000 lines") << 10'000 << 500 << u"\u2026 and 9,500 more notices"_s;
}

void EndlessRecordTest::aLongLogShowsItsOldestAndNewestLinesAndCountsTheRest()
{
    QFETCH(int, count);
    QFETCH(int, lines);
    QFETCH(QString, gap);

    MissionRecord record = flight(count);
    record.notices = numberedNotices(record, count);
    HistoryRig rig;
    rig.makeStore({record});
    HistoryView &view = rig.show();
    QCOMPARE(rig.store().history().front().notices.size(), count);

    RecordLog *log = view.detail()->log();
    const QList<LogLine *> shown = log->lines();
    QCOMPARE(shown.size(), lines);
    QCOMPARE(log->gapText(), gap);
    QCOMPARE(shown.front()->text(), u"Line 0"_s);
    QCOMPARE(shown[99]->text(), u"Line 99"_s);
    QCOMPARE(shown[100]->text(), u"Line %1"_s.arg(count - 400));
    QCOMPARE(shown.back()->text(), u"Line %1"_s.arg(count - 1));
    // The scrubber is bounded like the log and gets one tick for each line shown, not for each
    // notice.
    QCOMPARE(view.detail()->transport()->scrubber()->ticks().size(), lines);
    if (gap.isEmpty())
        return;
    // The count stands between the oldest lines and the newest.
    const QLabel *gapLine = log->findChild<QLabel *>();
    QVERIFY(gapLine && gapLine->isVisible());
    QVERIFY(gapLine->geometry().top() > shown[99]->geometry().bottom());
    QVERIFY(gapLine->geometry().bottom() < shown[100]->geometry().top());
}

void EndlessRecordTest::aLineAfterTheGapSeeksToItsOwnMoment()
{
    MissionRecord record = flight(10'000);
    record.notices = numberedNotices(record, 10'000);
    HistoryRig rig;
    rig.makeStore({record});
    HistoryView &view = rig.show(QSize(1100, 4000));
    RecordDetail *detail = view.detail();
    RecordLog *log = detail->log();
    // Row 100 is the first after the gap. It shows notice 9600, so its row number and its notice
    // number differ.
    LogLine *line = log->lines().at(100);
    QCOMPARE(line->text(), u"Line 9600"_s);

    detail->ensureWidgetVisible(line);
    // The click goes to the log at the middle of the line, after scrolling the line into view.
    QTest::mouseClick(log, Qt::LeftButton, {}, line->geometry().center());
    QVERIFY(detail->replayClock()->time());
    // Notice 9600 lies 9600 seconds after the start. Seeking by the row number would land at 100.
    QCOMPARE(*detail->replayClock()->time(), 9600.0);
    // The highlight is counted in the record's notices, not in the lines shown, so it is 9600 as
    // well.
    QCOMPARE(log->highlighted(), qsizetype(9600));
}

QTEST_MAIN(EndlessRecordTest)
#include "tst_endless.moc"
