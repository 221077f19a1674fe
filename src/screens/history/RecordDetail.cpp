/*
 * Lays out one mission's record in a scrolling pane and keeps its parts in step. setRecord fills
 * the texts, map, log and ticks and then resets the clock when the mission or its length changes.
 * From there the clock leads: clicks on the log and the replay's keys go to it or to the
 * transport, its timeChanged comes back to replayMoved, and that hands the moment to the map and
 * the log's mark. The live grounds take a separate path, from the store's signals through
 * updateMap, which runs while the pane is visible. Saving goes through the ReportWriter in
 * m_writer and remembers the folder in the store's settings.
 */
#include "screens/history/RecordDetail.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/ArtImage.h"
#include "design/components/BesideOrBelow.h"
#include "design/components/Eyebrow.h"
#include "design/components/FocusFrame.h"
#include "design/components/Headline.h"
#include "design/components/OverlayScrollBar.h"
#include "design/components/PullDownButton.h"
#include "design/components/SBButton.h"
#include "design/components/SBRow.h"
#include "design/components/StyledText.h"
#include "model/Duration.h"
#include "model/Outcome.h"
#include "model/TextBounds.h"
#include "screens/common/LogExcerpt.h"
#include "screens/common/RecordTexts.h"
#include "screens/history/RecordLog.h"
#include "screens/history/ReportFileName.h"
#include "screens/history/ReplayClock.h"
#include "screens/history/ReplayScrubber.h"
#include "screens/history/ReplayTransport.h"
#include "screens/history/SavedReportLine.h"
#include "screens/sitemap/SiteMap.h"
#include "store/AppStore.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int paddingX = 32;
// With the snapshot under the map the pane is narrow: its sides close in.
constexpr int narrowPaddingX = SBMetrics::space24;
constexpr int paddingTop = 48;
constexpr int paddingBottom = 32;
constexpr int spacing = 24;
constexpr int headerSpacing = 8;
constexpr qreal headlineSize = 26;
constexpr int mapSpacing = 24;
constexpr int transportSpacing = SBMetrics::space12;
constexpr int headerBelowGap = SBMetrics::space16;
constexpr int actionSpacing = SBMetrics::space8;
constexpr int savedLineGap = SBMetrics::space8;
// Narrower than this beside the snapshot, the replay map is too small to read: the snapshot goes
// under it.
constexpr int mapWidthBeside = 360;
constexpr int snapshotBelowGap = SBMetrics::space24;
constexpr int snapshotWidth = 260;
constexpr int snapshotHeight = 160;
constexpr qreal snapshotRadius = 6;
constexpr int snapshotSpacing = 8;
constexpr qreal captionSize = 11.5;
constexpr qreal factSize = 14;

// Takes a copy, so the store's own state is untouched. updateMap compares the result with the last
// one, so whatever is blanked here can change in the store without the map being set again.
LiveState replayState(LiveState state)
{
    state.visitor.reset();
    state.phase = Phase::docked;
    state.drone.trail.clear();
    return state;
}

double durationOf(const MissionRecord &record)
{
    // The division by 1000.0 keeps the milliseconds: 10:00:00.000 to 10:02:05.500 gives 125.5. A
    // record whose end lies before its start counts as 0 seconds, which also keeps the upper bound
    // of the clamp in secondOf from falling below its lower one.
    return std::max(0.0, record.start.msecsTo(record.end) / 1000.0);
}

// When the log says a notice came, within the mission.
double secondOf(const MissionRecord &record, const Notice &notice)
{
    // In a mission of 125.5 seconds, a notice stamped 3 seconds before the start lands at 0 and
    // one stamped at 130 seconds lands at 125.5, so its tick stays on the scrubber and a seek to
    // it stays within the replay.
    return std::clamp(record.start.msecsTo(notice.time) / 1000.0, 0.0, durationOf(record));
}

// A tick for each line the log shows.
QList<ReplayScrubber::Tick> ticksOf(const MissionRecord &record)
{
    QList<ReplayScrubber::Tick> ticks;
    for (qsizetype i = 0; i < record.notices.size(); ++i) {
        // The same test as in noticeAt and in the log itself, with the index in the whole log, so
        // that ticks, marks and lines agree on which notices count.
        if (!LogExcerpt::shows(i, record.notices.size()))
            continue;
        const Notice &notice = record.notices[i];
        const double second = secondOf(record, notice);
        ticks.append(
            {second, notice.level, mmss(second) + u" \u00b7 "_s + TextBounds::notice(notice.text)});
    }
    return ticks;
}

// Of the notices the log shows, the latest at or before `second`; of notices at the same
// moment, the last stored.
std::optional<qsizetype> noticeAt(const MissionRecord &record, double second)
{
    // Goes through the whole list, as stored order need not be time order. With notices at 5, 12,
    // 12 and 9 seconds and `second` at 12, found goes 0, 1, 2 and stays 2, since 9 is below
    // foundSecond. At 4 seconds nothing has come yet and the result is empty.
    std::optional<qsizetype> found;
    double foundSecond = 0;
    for (qsizetype i = 0; i < record.notices.size(); ++i) {
        if (!LogExcerpt::shows(i, record.notices.size()))
            continue;
        const double at = secondOf(record, record.notices[i]);
        if (at <= second && (!found || at >= foundSecond)) {
            found = i;
            foundSecond = at;
        }
    }
    return found;
}

} // namespace

// The store is held by reference and must outlive the pane. The order inside matters in places:
// the clock exists before the transport that is given it, and the widgets exist before the
// connections that use them.
RecordDetail::RecordDetail(AppStore &store, QWidget *parent)
    : QScrollArea(parent)
    , m_store(store)
{
    setFrameShape(QFrame::NoFrame);
    // No stop of its own: Tab goes to the controls in the record, which it scrolls to.
    setFocusPolicy(Qt::NoFocus);
    // The content takes the viewport's width, so wrapping texts grow downwards instead of running
    // out sideways.
    setWidgetResizable(true);
    OverlayScrollBar::install(this);

    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(paddingX, paddingTop, paddingX, paddingBottom);
    // Kept for resizeEvent, which changes the side margins with the width.
    m_column = column;
    column->setSpacing(spacing);

    auto *headerRow = new BesideOrBelow;
    headerRow->setSpacings(mapSpacing, headerBelowGap);
    auto *header = new QVBoxLayout;
    header->setSpacing(headerSpacing);
    m_eyebrow = new Eyebrow(QString(), Surface::light, content);
    m_headline =
        new Headline(QString(), QString(), QString(), headlineSize, Surface::light, content);
    header->addWidget(m_eyebrow);
    header->addWidget(m_headline);
    headerRow->setLead(header);
    auto *actions = new QWidget(content);
    auto *actionColumn = new QVBoxLayout(actions);
    actionColumn->setContentsMargins(0, 0, 0, 0);
    actionColumn->setSpacing(savedLineGap);
    auto *actionRow = new QHBoxLayout;
    actionColumn->addLayout(actionRow);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(actionSpacing);
    m_save = new SBButton({SBButtonStyle::Kind::secondary, false}, u"Save report\u2026"_s, actions);
    // Stays hidden until setReportWriter is given a writer that is set.
    m_save->hide();
    actionRow->addWidget(m_save);
    m_more = new PullDownButton(u"More"_s, actions);
    // The menu is there before the first record is, so the choice does nothing until one is shown.
    // It asks by signal and leaves the record in place.
    m_more->menu()->addAction(u"Delete record\u2026"_s, this, [this] {
        if (m_record)
            Q_EMIT deleteRequested(m_record->id);
    });
    actionRow->addWidget(m_more);
    actionRow->addStretch(1);
    m_saved = new SavedReportLine(actions);
    m_saved->setObjectName(u"savedReport"_s);
    actionColumn->addWidget(m_saved);
    // m_writer is read at the click, not when connecting, so a writer set later is the one used.
    // Its open and showInFolder may be empty, and then the link does nothing.
    connect(m_saved, &SavedReportLine::openRequested, this, [this](const QString &path) {
        if (m_writer.open)
            m_writer.open(path);
    });
    connect(m_saved, &SavedReportLine::showRequested, this, [this](const QString &path) {
        if (m_writer.showInFolder)
            m_writer.showInFolder(path, this);
    });
    headerRow->setTrailing(actions);
    connect(m_save, &SBButton::clicked, this, &RecordDetail::saveReport);
    column->addLayout(headerRow);

    auto *pictures = new BesideOrBelow;
    m_pictures = pictures;
    pictures->setSpacings(mapSpacing, snapshotBelowGap);
    pictures->setLeadWidthBeside(mapWidthBeside);
    m_map = new SiteMap(content);
    m_map->setShowLabels(true);
    m_clock = new ReplayClock(this);
    m_transport = new ReplayTransport(*m_clock, content);
    auto *mapColumn = new QVBoxLayout;
    mapColumn->setSpacing(transportSpacing);
    mapColumn->addWidget(m_map);
    mapColumn->addWidget(m_transport);
    mapColumn->addStretch(1);
    pictures->setLead(mapColumn);
    auto *snapshotBlock = new QWidget(content);
    auto *snapshotColumn = new QVBoxLayout(snapshotBlock);
    snapshotColumn->setContentsMargins(0, 0, 0, 0);
    snapshotColumn->setSpacing(snapshotSpacing);
    m_snapshot = new ArtImage(QString(), ArtImage::Mode::fill, snapshotBlock);
    m_snapshot->setCornerRadius(snapshotRadius);
    m_snapshot->setFixedSize(snapshotWidth, snapshotHeight);
    m_caption =
        styledText(QString(), SBFont::text(captionSize), SB::muted, snapshotBlock, Wrap::yes);
    // The caption is held to the picture's width, so a long one wraps under the snapshot instead
    // of widening the block.
    m_caption->setFixedWidth(snapshotWidth);
    snapshotColumn->addWidget(m_snapshot);
    snapshotColumn->addWidget(m_caption);
    snapshotColumn->addStretch(1);
    pictures->setTrailing(snapshotBlock);
    column->addLayout(pictures);

    auto *facts = new QVBoxLayout;
    facts->setSpacing(0);
    // Captures the constructor's locals by reference, so it must not be kept beyond it. The row is
    // returned for the flight's sake, whose whole row, label included, is hidden for missions that
    // never flew.
    const auto addRow = [&](const QString &label, QWidget *value) {
        auto *row = new SBRow(label, Surface::light, content);
        row->addContent(value);
        facts->addWidget(row);
        return row;
    };
    const auto fact = [&] {
        return styledText(QString(), SBFont::text(factSize), SB::ink, content, Wrap::yes);
    };
    m_who = fact();
    m_seenBy = fact();
    m_flight = fact();
    m_log = new RecordLog(content);
    addRow(u"Who"_s, m_who);
    addRow(u"Seen by"_s, m_seenBy);
    m_flightRow = addRow(u"Flight"_s, m_flight);
    addRow(u"Log"_s, m_log);
    column->addLayout(facts);
    column->addStretch(1);
    setWidget(content);

    new FocusFrame(m_log, content, SBMetrics::radiusSmall);
    // The replay's keys work wherever the focus is in the record, even on a button, which would
    // move the focus with the arrows; a text field keeps them for its text.
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, key] {
            // The shortcut has swallowed the real key press, so an equal one is made for the
            // transport, which thus gets these keys through the same drive() as Space in
            // keyPressEvent. It lives on the stack, for the length of the call.
            const QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            m_transport->drive(&press);
        });
    }

    connect(m_clock, &ReplayClock::timeChanged, this, &RecordDetail::replayMoved);
    connect(m_log, &RecordLog::lineClicked, this, [this](qsizetype index) {
        // The index is that of the whole log, not of the line. The moment comes from secondOf, as
        // it does for the ticks and for noticeAt; so of two notices at the same moment, a click on
        // the first marks the second.
        if (m_record && index < m_record->notices.size())
            m_clock->seek(secondOf(*m_record, m_record->notices[index]));
    });
    // The map draws from both the state and the limits, so a change of either leads to the same
    // comparison in updateMap.
    connect(&store, &AppStore::stateChanged, this, &RecordDetail::updateMap);
    connect(&store, &AppStore::limitsChanged, this, &RecordDetail::updateMap);
    updateMap();
}

void RecordDetail::setRecord(const MissionRecord &record)
{
    // An equal record leaves everything as it is, the replay's moment and the scroll position too,
    // so it can be set again freely.
    if (m_record == record)
        return;
    // Worked out before m_record is replaced, as it compares with the old one. The first record
    // counts as another mission.
    const bool anotherMission = !m_record || m_record->id != record.id;
    m_record = record;

    m_eyebrow->setText(RecordTexts::eyebrow(record));
    m_headline->setParts(rawValue(record.outcome).toString(), QString(), QString());
    m_map->setReplay(record);
    m_snapshot->setName(record.snapshot);
    setTextIfChanged(m_caption, RecordTexts::snapshotCaption(record));
    setTextIfChanged(m_who, RecordTexts::who(record));
    setTextIfChanged(m_seenBy, RecordTexts::seenBy(record));
    const bool flight = flew(record.outcome);
    // Otherwise the label keeps its old text, which nobody sees, as its row is hidden below.
    if (flight)
        setTextIfChanged(m_flight, RecordTexts::flight(record));
    m_flightRow->setVisible(flight);
    // Comes before the clock and replayMoved: the log checks a highlighted index against the
    // notices it holds, so the mark must be set on the new ones.
    m_log->setNotices(record.notices);
    m_transport->scrubber()->setTicks(ticksOf(record));
    // A change to the same mission that leaves its length alone, such as an added notice, lets the
    // replay stand where it is.
    if (anotherMission || durationOf(record) != m_clock->duration()) {
        m_clock->reset(durationOf(record));
        // The clock has no signal for a new length, so the transport is told directly, once the
        // clock holds it.
        m_transport->durationChanged();
    }
    // Called even when the clock was left alone: new notices may mean that another line is the
    // latest at the same moment.
    replayMoved();

    if (anotherMission) {
        verticalScrollBar()->setValue(0);
        // What was saved belongs to the mission it was saved for.
        m_saved->hide();
    }
}

void RecordDetail::setReportWriter(ReportWriter writer)
{
    m_writer = std::move(writer);
    // A writer that isn't set hides the button again, and saveReport checks the same isSet()
    // before it does anything.
    m_save->setVisible(m_writer.isSet());
}

void RecordDetail::replayMoved()
{
    // Empty until the replay is first played or moved. The map is then given no moment and the log
    // no mark; the mark is also empty while the replay stands before the first notice shown.
    const std::optional<double> time = m_clock->time();
    m_map->setReplayTime(time);
    m_log->setHighlighted(m_record && time ? noticeAt(*m_record, *time) : std::nullopt);
}

QString RecordDetail::reportFolder() const
{
    // Where the last report went, while that folder is still there; at first the documents.
    const std::optional<QString> &last = m_store.settings().reportFolder;
    // isDir() is false for a folder that is gone and for a path that now names a file; both fall
    // back to the documents.
    if (last && QFileInfo(*last).isDir())
        return *last;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void RecordDetail::saveReport()
{
    if (!m_record || !m_writer.isSet())
        return;
    // The record is copied: the store may change it while the dialog is open.
    const MissionRecord record = *m_record;
    const QString suggested = QDir(reportFolder()).filePath(m_writer.suggestedFileName(record));
    // A writer with its own askPath takes the place of the desktop's dialog. Either way an empty
    // path means cancelled, and the settings and the saved line stay as they were.
    const QString path =
        m_writer.askPath ? m_writer.askPath(this, suggested) : askReportPath(this, suggested);
    if (path.isEmpty())
        return;
    // The path alone decides between samples and PDF, so a path from the writer's askPath is
    // treated just like one from the dialog.
    const bool samples = ReportFileName::isSamples(path);
    // An empty result is success. A writer without writeCsv yields a message here, so that case is
    // told to the user in the same way as a failed write.
    const std::optional<QString> failure =
        samples ? (m_writer.writeCsv ? m_writer.writeCsv(record, path)
                                     : std::optional(u"the replay's samples can't be saved here"_s))
                : m_writer.writePdf(record, m_store.limitsInForce(), path);
    if (failure) {
        // A failed write changes nothing on disk; the line says so, plainly.
        m_saved->showFailed(*failure);
        return;
    }
    // The settings are changed in a copy and handed back whole, so the other fields keep their
    // values. This comes after the write has succeeded: a report at /reports/may/a.pdf makes
    // /reports/may the next folder, a failed one leaves the old folder.
    Settings settings = m_store.settings();
    settings.reportFolder = QFileInfo(path).absolutePath();
    m_store.setSettings(settings);
    m_saved->showSaved(path);
}

QString RecordDetail::askReportPath(QWidget *parent, const QString &suggested)
{
    const QString pdf = u"PDF report (*.pdf)"_s;
    const QString csv = u"Replay samples, CSV (*.csv)"_s;
    // Both the filter selected at first and, afterwards, the one the user left selected. It is
    // compared with csv below, so the list must be built from these same strings.
    QString chosenFilter = pdf;
    const QString path = QFileDialog::getSaveFileName(parent, u"Save report"_s, suggested,
                                                      pdf + u";;"_s + csv, &chosenFilter);
    // A cancelled dialog must stay an empty path, as saveReport takes that as its sign to stop.
    if (path.isEmpty())
        return path;
    // The kind chosen in the dialog decides what is written; the name gets its ending.
    return ReportFileName::forKind(path, chosenFilter == csv);
}

void RecordDetail::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    // isVisible() is already true during the show event, so updateMap gets past its check and
    // takes in what changed while the pane was hidden.
    updateMap();
}

void RecordDetail::keyPressEvent(QKeyEvent *event)
{
    // Space that no control took for itself (a button takes it to press) plays and pauses.
    if (event->key() == Qt::Key_Space && m_transport->drive(event))
        return;
    QScrollArea::keyPressEvent(event);
}

void RecordDetail::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The question is put with the wide padding whatever the margins are now, so the answer
    // depends on the viewport's width alone and can't flip as the margins change. A viewport of
    // 700 asks about 636; if that isn't enough, the sides become narrowPaddingX.
    const int side =
        m_pictures->isBeside(viewport()->width() - 2 * paddingX) ? paddingX : narrowPaddingX;
    m_column->setContentsMargins(side, paddingTop, side, paddingBottom);
}

void RecordDetail::hideEvent(QHideEvent *event)
{
    QScrollArea::hideEvent(event);
    // The replay doesn't run on unseen, and the clock needn't follow the frame beat for a hidden
    // pane.
    m_clock->pause();
}

void RecordDetail::updateMap()
{
    // Off screen (another page, or the placeholder shown) the ticks need not be followed; the
    // map catches up when shown.
    if (!isVisible())
        return;
    // Reduced before it is compared, so a tick that only moves the visitor, the phase or the
    // drone's trail ends at the check below.
    LiveState state = replayState(m_store.state());
    const SafetySettings &settings = m_store.limitsInForce();
    // m_mapState is empty until the first pass, which makes it unequal to any state, so the map is
    // set at least once.
    if (m_mapState == state && m_mapSettings == settings)
        return;
    // `state` is moved from here, so the map is given the stored copy.
    m_mapState = std::move(state);
    m_mapSettings = settings;
    m_map->setState(*m_mapState, m_mapSettings);
}
