#include "screens/history/HistoryView.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/Eyebrow.h"
#include "design/components/Hairline.h"
#include "design/components/Headline.h"
#include "design/components/StyledText.h"
#include "design/components/TextButton.h"
#include "screens/history/HistoryList.h"
#include "screens/history/HistorySelection.h"
#include "screens/history/RecordDetail.h"
#include "store/AppStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int paneWidth = 360;
constexpr int ruleWidth = 1;
constexpr int headerPaddingX = SBMetrics::space24;
constexpr int headerPaddingTop = SBMetrics::space48;
constexpr int headerPaddingBottom = SBMetrics::space16;
constexpr int headerSpacing = SBMetrics::space8;
constexpr qreal headlineSize = 26;
constexpr int clearPadding = SBMetrics::space24;
constexpr qreal clearSize = 12;
constexpr int placeholderSpacing = SBMetrics::space12;
constexpr qreal placeholderTitleSize = 20;
constexpr qreal placeholderTextSize = 13;

constexpr int filterAbove = SBMetrics::space4;

struct PlaceholderTexts {
    QString title;
    QString text;
};

// What the detail pane says with no mission to show: nothing kept at all, or nothing the
// filter lets through.
PlaceholderTexts placeholderTexts(HistoryFilter::Choice choice, bool anyKept)
{
    if (anyKept && choice == HistoryFilter::Choice::flown)
        return {u"No flights yet"_s, u"Flights appear here."_s};
    if (anyKept && choice == HistoryFilter::Choice::heldBack)
        return {u"Nothing held back"_s, u"Alerts logged without asking you appear here."_s};
    return {u"No activity yet"_s, u"Alerts and flights appear here."_s};
}

bool hasDemoRecord(const QList<MissionRecord> &history)
{
    return std::any_of(history.cbegin(), history.cend(),
                       [](const MissionRecord &record) { return record.demo; });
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
    m_filter = new HistoryFilter(m_pane);
    header->addSpacing(filterAbove);
    header->addWidget(m_filter);
    pane->addLayout(header);
    pane->addWidget(new Hairline(Surface::light, m_pane));

    m_list = new HistoryList(m_pane);
    pane->addWidget(m_list, 1);
    connect(m_list, &HistoryList::recordClicked, this,
            [this](const QString &id) { m_store.setSelectedRecord(id); });

    m_clear = new QWidget(m_pane);
    auto *clearBox = new QVBoxLayout(m_clear);
    clearBox->setContentsMargins(clearPadding, clearPadding, clearPadding, clearPadding);
    auto *clear =
        new TextButton(u"Clear demo entries"_s, SBFont::text(clearSize, SBFont::Weight::semibold),
                       SB::blue, m_clear);
    clearBox->addWidget(clear, 0, Qt::AlignLeading);
    connect(clear, &TextButton::clicked, this, [this] { m_store.clearDemoHistory(); });
    pane->addWidget(m_clear);

    m_details = new QStackedWidget(this);
    m_detail = new RecordDetail(store, m_details);
    m_placeholder = new QWidget(m_details);
    auto *placeholder = new QVBoxLayout(m_placeholder);
    placeholder->setSpacing(placeholderSpacing);
    placeholder->addStretch(1);
    m_placeholderTitle =
        styledText(QString(), SBFont::display(placeholderTitleSize, SBFont::Weight::medium),
                   SB::ink, m_placeholder);
    m_placeholderText =
        styledText(QString(), SBFont::text(placeholderTextSize), SB::muted, m_placeholder);
    placeholder->addWidget(m_placeholderTitle, 0, Qt::AlignHCenter);
    placeholder->addWidget(m_placeholderText, 0, Qt::AlignHCenter);
    placeholder->addStretch(1);
    m_details->addWidget(m_detail);
    m_details->addWidget(m_placeholder);

    auto *panes = new QHBoxLayout(this);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    panes->addWidget(m_pane);
    panes->addWidget(m_details, 1);

    // Over the list pane's trailing edge, scroll bar included, so it is a child of the view.
    m_rule = new QWidget(this);
    m_rule->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rule->setAutoFillBackground(true);
    QPalette palette = m_rule->palette();
    palette.setColor(QPalette::Window, SB::rule);
    m_rule->setPalette(palette);

    connect(&store, &AppStore::historyChanged, this, &HistoryView::historyChanged);
    connect(&store, &AppStore::selectedRecordChanged, this, [this] {
        selectionChanged();
        // A mission picked elsewhere (or with the arrow keys) may be out of view.
        if (const auto index = HistorySelection::indexOf(m_shown, m_store.selectedRecord()))
            m_list->reveal(*index);
    });
    connect(m_filter, &HistoryFilter::chosen, this, &HistoryView::historyChanged);
    historyChanged();
}

bool HistoryView::showsPlaceholder() const
{
    return m_details->currentWidget() == m_placeholder;
}

void HistoryView::setReportWriter(ReportWriter writer)
{
    m_detail->setReportWriter(std::move(writer));
}

void HistoryView::historyChanged()
{
    const QList<MissionRecord> &history = m_store.history();
    if (m_filter->choice() == HistoryFilter::Choice::all) {
        m_shown = history;
    } else {
        m_shown.clear();
        for (const MissionRecord &record : history) {
            if (HistoryFilter::admits(m_filter->choice(), record))
                m_shown.append(record);
        }
    }
    m_list->setHistory(m_shown);
    m_clear->setVisible(hasDemoRecord(history));
    const PlaceholderTexts texts = placeholderTexts(m_filter->choice(), !history.isEmpty());
    setTextIfChanged(m_placeholderTitle, texts.title);
    setTextIfChanged(m_placeholderText, texts.text);
    selectionChanged();
}

std::optional<QString> HistoryView::selectedId() const
{
    std::optional<QString> picked = m_store.selectedRecord();
    if (m_filter->choice() != HistoryFilter::Choice::all
        && !HistorySelection::indexOf(m_shown, picked))
        picked.reset();
    return HistorySelection::selectedId(m_shown, picked);
}

void HistoryView::selectionChanged()
{
    const std::optional<QString> id = selectedId();
    m_list->setSelectedId(id);
    const std::optional<qsizetype> index = HistorySelection::indexOf(m_shown, id);
    if (!index) {
        m_details->setCurrentWidget(m_placeholder);
        return;
    }
    m_detail->setRecord(m_shown[*index]);
    m_details->setCurrentWidget(m_detail);
}

void HistoryView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRect pane = m_pane->geometry();
    const int x = layoutDirection() == Qt::RightToLeft ? pane.left() : pane.right() + 1 - ruleWidth;
    m_rule->setGeometry(x, 0, ruleWidth, height());
    m_rule->raise();
}
