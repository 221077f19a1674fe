/*
 * Builds the history page and keeps it in step with the store, which holds the missions and the
 * user's pick. Clicks, deletions and undo go to the store, and its signals lead back to
 * historyChanged and selectionChanged, which redraw from what it then holds. A change of history
 * has to reach the search index first, then the list's lines, then the selection, as each step
 * uses positions worked out by the one before. While the page is shown it also listens to the
 * minute ticker, to redo the headings when the day changes.
 */
#include "screens/history/HistoryView.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/ConfirmDialog.h"
#include "design/components/Eyebrow.h"
#include "design/components/Hairline.h"
#include "design/components/Headline.h"
#include "design/components/SBButton.h"
#include "design/components/SearchField.h"
#include "design/components/StyledText.h"
#include "design/components/TextButton.h"
#include "design/components/Ticker.h"
#include "screens/common/ActivityRow.h"
#include "screens/history/HistoryFilter.h"
#include "screens/history/HistoryGroups.h"
#include "screens/history/HistoryList.h"
#include "screens/history/HistorySelection.h"
#include "screens/history/RecordDetail.h"
#include "screens/history/UndoBar.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int paneWidth = 360;
// The rule lies over the pane's own edge and adds nothing to the width: the list pane stays 360
// wide and the detail starts right after it.
constexpr int ruleWidth = 1;
constexpr int headerPaddingX = SBMetrics::space24;
constexpr int headerPaddingTop = SBMetrics::space48;
constexpr int headerPaddingBottom = SBMetrics::space16;
constexpr int headerSpacing = SBMetrics::space8;
constexpr qreal headlineSize = 26;
constexpr int findSpacing = SBMetrics::space8;
constexpr int findPaddingBottom = SBMetrics::space16;
constexpr int clearPadding = SBMetrics::space24;
constexpr qreal clearSize = 12;
constexpr qreal noMatchSize = 13;
constexpr int placeholderSpacing = SBMetrics::space12;
constexpr qreal placeholderTitleSize = 20;
constexpr qreal placeholderTextSize = 13;

struct PlaceholderTexts {
    QString title;
    QString text;
};

// What the detail pane says with no mission to show: nothing kept at all, or nothing the flight
// filter lets through.
PlaceholderTexts placeholderTexts(HistorySearch::Flight flight, bool anyKept)
{
    using Flight = HistorySearch::Flight;
    // Each filter text needs anyKept, since with an empty history "Every alert was flown" would
    // mislead. The general text covers that case and the unfiltered one.
    if (anyKept && flight == Flight::flown)
        return {u"No flights yet"_s, u"Flights appear here."_s};
    if (anyKept && flight == Flight::notFlown)
        return {u"Every alert was flown"_s, u"Alerts the drone stayed docked for appear here."_s};
    if (anyKept && flight == Flight::heldBack)
        return {u"Nothing held back"_s, u"Alerts logged without asking you appear here."_s};
    return {u"No activity yet"_s, u"Alerts and flights appear here."_s};
}

bool hasDemoRecord(const QList<MissionRecord> &history)
{
    return std::any_of(history.cbegin(), history.cend(),
                       [](const MissionRecord &record) { return record.demo; });
}

// Wraps the content in a box with margins, which takes it over as a child. Callers show and hide
// the box, so the margins go along with the content.
QWidget *padded(QWidget *content, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(clearPadding, clearPadding, clearPadding, clearPadding);
    content->setParent(box);
    layout->addWidget(content, 0, Qt::AlignLeading);
    return box;
}

} // namespace

HistoryView::HistoryView(AppStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    m_pane = new QWidget(this);
    m_pane->setFixedWidth(paneWidth);
    auto *pane = new QVBoxLayout(m_pane);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(0);

    auto *header = new QVBoxLayout;
    header->setContentsMargins(headerPaddingX, headerPaddingTop, headerPaddingX,
                               headerPaddingBottom);
    header->setSpacing(headerSpacing);
    header->addWidget(new Eyebrow(u"History"_s, Surface::light, m_pane));
    header->addWidget(new Headline(u"Every "_s, u"alert and flight"_s, u"."_s, headlineSize,
                                   Surface::light, m_pane));
    pane->addLayout(header);

    auto *find = new QVBoxLayout;
    find->setContentsMargins(headerPaddingX, 0, headerPaddingX, findPaddingBottom);
    find->setSpacing(findSpacing);
    m_search = new SearchField(u"Search cameras, outcomes, dates"_s, m_pane);
    m_search->setObjectName(u"historySearch"_s);
    find->addWidget(m_search);
    m_filter = new HistoryFilter(m_pane);
    connect(m_filter, &HistoryFilter::chosen, this, &HistoryView::setFlight);
    find->addWidget(m_filter);
    pane->addLayout(find);
    pane->addWidget(new Hairline(Surface::light, m_pane));

    m_noMatch = styledText(QString(), SBFont::text(noMatchSize), SB::muted, m_pane, Wrap::yes);
    m_noMatch->setContentsMargins(headerPaddingX, SBMetrics::space16, headerPaddingX, 0);
    m_noMatch->hide();
    pane->addWidget(m_noMatch);

    m_list = new HistoryList(m_pane);
    pane->addWidget(m_list, 1);
    // Only the store is told; the highlight and the detail follow from its selectedRecordChanged
    // signal, the same way as for a pick made elsewhere.
    connect(m_list, &HistoryList::recordClicked, this,
            [this](const QString &id) { m_store.setSelectedRecord(id); });
    connect(m_list, &HistoryList::deleteRequested, this, &HistoryView::deleteRecord);

    auto *clear =
        new TextButton(u"Clear demo entries"_s, SBFont::text(clearSize, SBFont::Weight::semibold),
                       SB::blue, m_pane);
    m_clear = padded(clear, m_pane);
    pane->addWidget(m_clear);
    connect(clear, &TextButton::clicked, this, [this] {
        const RemovedRecords removed = m_store.clearDemoHistory();
        // Nothing removed means nothing to undo. The nullopt leaves the selection alone when the
        // entries are restored.
        if (!removed.isEmpty())
            offerUndo(u"Demo entries cleared"_s, removed, std::nullopt);
    });
    m_undo = new UndoBar(m_pane);
    m_footer = padded(m_undo, m_pane);
    // Clears any hidden state of the bar itself, so that from here on the footer around it alone
    // decides whether it is seen.
    m_undo->show();
    m_footer->hide();
    pane->addWidget(m_footer);
    connect(m_undo, &UndoBar::offeringChanged, this, &HistoryView::updateFooter);
    auto *undoKey = new QShortcut(QKeySequence::Undo, this);
    // The undo key works only while the focus is in this view or one of its children, so other
    // pages keep theirs.
    undoKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(undoKey, &QShortcut::activated, m_undo->undoButton(), &TextButton::click);

    m_details = new QStackedWidget(this);
    m_detail = new RecordDetail(store, m_details);
    m_placeholder = new QWidget(m_details);
    auto *placeholder = new QVBoxLayout(m_placeholder);
    placeholder->setSpacing(placeholderSpacing);
    placeholder->addStretch(1);
    m_placeholderTitle =
        styledText(QString(), SBFont::display(placeholderTitleSize, SBFont::Weight::medium),
                   SB::ink, m_placeholder);
    placeholder->addWidget(m_placeholderTitle, 0, Qt::AlignHCenter);
    m_placeholderText =
        styledText(QString(), SBFont::text(placeholderTextSize), SB::muted, m_placeholder);
    placeholder->addWidget(m_placeholderText, 0, Qt::AlignHCenter);
    placeholder->addStretch(1);
    m_details->addWidget(m_detail);
    m_details->addWidget(m_placeholder);
    // The detail's request asks first, whereas Delete on a row is wired straight to deleteRecord.
    connect(m_detail, &RecordDetail::deleteRequested, this, &HistoryView::confirmDelete);

    auto *panes = new QHBoxLayout(this);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    panes->addWidget(m_pane);
    panes->addWidget(m_details, 1);

    // Over the list pane's trailing edge, scroll bar included, so it is a child of the view.
    m_rule = new QWidget(this);
    // Lets the mouse through to the scroll bar that the rule partly covers.
    m_rule->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rule->setAutoFillBackground(true);
    QPalette palette = m_rule->palette();
    palette.setColor(QPalette::Window, SB::rule);
    m_rule->setPalette(palette);

    connect(m_search, &QLineEdit::textChanged, this, &HistoryView::showLines);
    connect(&store, &AppStore::historyChanged, this, &HistoryView::historyChanged);
    connect(&store, &AppStore::selectedRecordChanged, this, [this] {
        selectionChanged();
        // A mission picked elsewhere (or with the arrow keys) may be out of view.
        if (const auto index =
                HistorySelection::indexOf(m_store.history(), m_store.selectedRecord()))
            m_list->reveal(*index);
    });
    // The first fill comes last because it touches the list, the footers, the detail and the
    // placeholder, all of which must exist by now.
    historyChanged();
}

// The ticker's callback holds this view. A view destroyed while shown would not reach its own
// hideEvent, since the base destructor no longer calls overrides, so it unsubscribes here as well.
HistoryView::~HistoryView()
{
    Ticker::minutes().unsubscribe(this);
}

QList<QAbstractButton *> HistoryView::flightFilter() const
{
    return m_filter->buttons();
}

bool HistoryView::showsPlaceholder() const
{
    return m_details->currentWidget() == m_placeholder;
}

void HistoryView::setReportWriter(ReportWriter writer)
{
    m_detail->setReportWriter(std::move(writer));
}

// The index is renewed before showLines, which uses the positions it finds to read the store's
// history. With an old index they could name the wrong mission or run past the end.
void HistoryView::historyChanged()
{
    const QList<MissionRecord> &history = m_store.history();
    m_searchIndex.setHistory(history);
    showLines();
    updateFooter();
    selectionChanged();
}

// At most one of the two boxes is visible: an undo on offer displaces the clear button, which
// returns afterwards if demo records remain.
void HistoryView::updateFooter()
{
    const bool undo = m_undo->isOffering();
    m_footer->setVisible(undo);
    m_clear->setVisible(!undo && hasDemoRecord(m_store.history()));
}

void HistoryView::setFlight(HistorySearch::Flight flight)
{
    m_flight = flight;
    showLines();
}

// Walks the missions found in order and adds a heading line, index -1, whenever the heading
// differs from the one before. With missions 0 and 1 today and 2 yesterday the lines are heading,
// 0, 1, heading, 2. Only neighbours are compared, so a heading appears once only if its missions
// stand together in the history.
void HistoryView::showLines()
{
    const QList<MissionRecord> &history = m_store.history();
    const QString query = m_search->text();
    const QList<qsizetype> found = m_searchIndex.find(query, m_flight);
    const QDateTime now = Ticker::minutes().now();
    // Remembered so that the ticker and showEvent can tell when these headings belong to a past
    // day.
    m_linesDay = now.toLocalTime().date();

    QList<HistoryList::Line> lines;
    lines.reserve(found.size() + found.size() / 4 + 1);
    QString heading;
    for (const qsizetype index : found) {
        const QString under = HistoryGroups::headingOf(history[index].start, now);
        if (under != heading) {
            heading = under;
            lines.append({heading, -1});
        }
        lines.append({QString(), index});
    }
    m_list->setHistory(history, lines);

    // An empty history is left to the placeholder. When the query is blank here the flight filter
    // alone has emptied the list, because without a filter a blank query finds every mission.
    const bool nothing = found.isEmpty() && !history.isEmpty();
    if (nothing)
        setTextIfChanged(m_noMatch, query.trimmed().isEmpty()
                                        ? u"No mission of this kind yet."_s
                                        : u"Nothing matches \u201c%1\u201d."_s.arg(query.trimmed()));
    m_noMatch->setVisible(nothing);
    const PlaceholderTexts texts = placeholderTexts(m_flight, !history.isEmpty());
    setTextIfChanged(m_placeholderTitle, texts.title);
    setTextIfChanged(m_placeholderText, texts.text);
    selectionChanged();
}

// Works out which mission to show without changing the pick in the store, so a pick hidden by the
// filter comes back once the filter lets it through. The list's lines must already match the
// current history, as their indexes are used to read it; that is why historyChanged calls
// showLines first.
void HistoryView::selectionChanged()
{
    const QList<MissionRecord> &history = m_store.history();
    std::optional<QString> id = HistorySelection::selectedId(history, m_store.selectedRecord());
    // A mission the flight filter hides gives way to the newest it shows, or to none.
    if (m_flight != HistorySearch::Flight::all) {
        const QList<HistoryList::Line> &lines = m_list->lines();
        const auto shown = [&](const HistoryList::Line &line) {
            // Headings carry -1 and must be skipped before the index is used.
            return line.index >= 0 && std::optional(history[line.index].id) == id;
        };
        if (std::none_of(lines.cbegin(), lines.cend(), shown)) {
            const auto first = std::find_if(lines.cbegin(), lines.cend(),
                                            [](const HistoryList::Line &line) {
                                                return line.index >= 0;
                                            });
            id = first == lines.cend() ? std::nullopt
                                       : std::optional(history[first->index].id);
        }
    }
    m_list->setSelectedId(id);
    const std::optional<qsizetype> index = HistorySelection::indexOf(history, id);
    if (!index) {
        m_details->setCurrentWidget(m_placeholder);
        return;
    }
    m_detail->setRecord(history[*index]);
    m_details->setCurrentWidget(m_detail);
}

void HistoryView::deleteRecord(const QString &which)
{
    // Copied: the row that asked is handed another mission as this one goes.
    const QString id = which;
    const QList<MissionRecord> &history = m_store.history();
    const std::optional<qsizetype> gone = HistorySelection::indexOf(history, id);
    if (!gone)
        return;
    const bool wasSelected =
        HistorySelection::selectedId(history, m_store.selectedRecord()) == std::optional(id);
    // The row shown after it takes its place, or else the one before.
    std::optional<QString> next;
    const QList<HistoryList::Line> &lines = m_list->lines();
    const auto at = std::find_if(lines.cbegin(), lines.cend(),
                                 [&](const HistoryList::Line &line) { return line.index == *gone; });
    // Looks down the lines for the next mission, then up from the deleted one, passing over
    // headings. In heading, 0, 1, heading, 2, deleting 1 picks 2, and deleting 2 picks 1. If the
    // mission is not among the lines, at is the end: the first loop must not step beyond it, and
    // the second finds the last mission shown. The id is kept, not the position, because positions
    // shift once the record goes.
    for (auto it = at == lines.cend() ? at : at + 1; it != lines.cend() && !next; ++it)
        next = it->index >= 0 ? std::optional(history[it->index].id) : std::nullopt;
    for (auto it = std::make_reverse_iterator(at); it != lines.crend() && !next; ++it)
        next = it->index >= 0 ? std::optional(history[it->index].id) : std::nullopt;
    // Noted before the deletion, which may hide the focused row or hand it to another mission.
    const bool rowHadFocus = QApplication::focusWidget()
                             && m_list->isAncestorOf(QApplication::focusWidget());

    const RemovedRecords removed = m_store.deleteRecord(id);
    if (removed.isEmpty())
        return;
    if (wasSelected) {
        m_store.setSelectedRecord(next);
        // Looked up afresh in the shortened history. The row is null when that mission is not in
        // view, and the focus is then left alone.
        const std::optional<qsizetype> index = HistorySelection::indexOf(m_store.history(), next);
        ActivityRow *row = index ? m_list->rowAt(*index) : nullptr;
        if (row && rowHadFocus)
            row->setFocus(Qt::OtherFocusReason);
    }
    offerUndo(u"Record deleted"_s, removed, wasSelected ? std::optional(id) : std::nullopt);
}

void HistoryView::confirmDelete(const QString &id)
{
    auto *dialog = new ConfirmDialog(
        {u"Delete this record?"_s,
         u"Its paths, its snapshot and its log go from the history. You can undo this for a "
         u"few seconds."_s,
         u"Delete record"_s, u"Cancel"_s},
        SBButtonStyle::Kind::danger, this);
    dialog->setObjectName(u"deleteConfirmation"_s);
    // The id is captured by value because the answer comes after this call has returned.
    connect(dialog, &ConfirmDialog::confirmed, this, [this, id] { deleteRecord(id); });
    dialog->open();
}

void HistoryView::offerUndo(const QString &message, const RemovedRecords &removed,
                            std::optional<QString> reselect)
{
    // The callback keeps its own copies, as it may run long after the caller is done. Records are
    // restored before reselecting, so that the id names a kept record again.
    m_undo->offer(message, [this, removed, reselect] {
        m_store.restoreRecords(removed);
        if (reselect)
            m_store.setSelectedRecord(reselect);
    });
}

void HistoryView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The headings follow the calendar: a page left open over midnight says "Yesterday".
    Ticker &ticker = Ticker::minutes();
    ticker.subscribe(this, [this, &ticker] {
        if (ticker.now().toLocalTime().date() != m_linesDay)
            showLines();
    });
    // No ticks arrive while the page is hidden, so a day that changed in the meantime is caught
    // here.
    if (ticker.now().toLocalTime().date() != m_linesDay)
        showLines();
}

void HistoryView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    Ticker::minutes().unsubscribe(this);
}

void HistoryView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRect pane = m_pane->geometry();
    // QRect::right() is the last column inside the rectangle: a pane at 0 and 360 wide gives 359,
    // so x is 359 + 1 - 1 = 359. In right-to-left layouts the pane is on the right and its inner
    // edge is its left one.
    const int x = layoutDirection() == Qt::RightToLeft ? pane.left() : pane.right() + 1 - ruleWidth;
    m_rule->setGeometry(x, 0, ruleWidth, height());
    m_rule->raise();
}
