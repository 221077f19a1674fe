#include "screens/history/RecordDetail.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/components/ArtImage.h"
#include "design/components/Eyebrow.h"
#include "design/components/Headline.h"
#include "design/components/OverlayScrollBar.h"
#include "design/components/SBRow.h"
#include "design/components/StyledText.h"
#include "model/Outcome.h"
#include "screens/history/RecordLog.h"
#include "screens/history/RecordTexts.h"
#include "screens/sitemap/SiteMap.h"
#include "store/AppStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int paddingX = 32;
constexpr int paddingTop = 48;
constexpr int paddingBottom = 32;
constexpr int spacing = 24;
constexpr int headerSpacing = 8;
constexpr qreal headlineSize = 26;
constexpr int mapSpacing = 24;
constexpr int snapshotWidth = 260;
constexpr int snapshotHeight = 160;
constexpr qreal snapshotRadius = 6;
constexpr int snapshotSpacing = 8;
constexpr qreal captionSize = 11.5;
constexpr qreal factSize = 14;

LiveState replayState(LiveState state)
{
    state.visitor.reset();
    state.phase = Phase::docked;
    state.drone.trail.clear();
    return state;
}

} // namespace

RecordDetail::RecordDetail(AppStore &store, QWidget *parent)
    : QScrollArea(parent)
    , m_store(store)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    OverlayScrollBar::install(this);

    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(paddingX, paddingTop, paddingX, paddingBottom);
    column->setSpacing(spacing);

    auto *header = new QVBoxLayout;
    header->setSpacing(headerSpacing);
    m_eyebrow = new Eyebrow(QString(), Surface::light, content);
    m_headline =
        new Headline(QString(), QString(), QString(), headlineSize, Surface::light, content);
    header->addWidget(m_eyebrow);
    header->addWidget(m_headline);
    column->addLayout(header);

    auto *pictures = new QHBoxLayout;
    pictures->setSpacing(mapSpacing);
    m_map = new SiteMap(content);
    m_map->setShowLabels(true);
    pictures->addWidget(m_map, 1, Qt::AlignTop);
    auto *snapshotColumn = new QVBoxLayout;
    snapshotColumn->setSpacing(snapshotSpacing);
    m_snapshot = new ArtImage(QString(), ArtImage::Mode::fill, content);
    m_snapshot->setCornerRadius(snapshotRadius);
    m_snapshot->setFixedSize(snapshotWidth, snapshotHeight);
    m_caption = styledText(QString(), SBFont::text(captionSize), SB::muted, content, Wrap::yes);
    m_caption->setFixedWidth(snapshotWidth);
    snapshotColumn->addWidget(m_snapshot);
    snapshotColumn->addWidget(m_caption);
    snapshotColumn->addStretch(1);
    pictures->addLayout(snapshotColumn);
    column->addLayout(pictures);

    auto *facts = new QVBoxLayout;
    facts->setSpacing(0);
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

    connect(&store, &AppStore::stateChanged, this, &RecordDetail::updateMap);
    connect(&store, &AppStore::settingsChanged, this, &RecordDetail::updateMap);
    updateMap();
}

void RecordDetail::setRecord(const MissionRecord &record)
{
    if (m_record == record)
        return;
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
    if (flight)
        setTextIfChanged(m_flight, RecordTexts::flight(record));
    m_flightRow->setVisible(flight);
    m_log->setNotices(record.notices);

    if (anotherMission)
        verticalScrollBar()->setValue(0);
}

void RecordDetail::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    updateMap();
}

void RecordDetail::updateMap()
{
    // Off screen (another page, or the placeholder shown) the ticks need not be followed; the
    // map catches up when shown.
    if (!isVisible())
        return;
    LiveState state = replayState(m_store.state());
    const Settings &settings = m_store.settings();
    if (m_mapState == state && m_mapSettings == settings)
        return;
    m_mapState = std::move(state);
    m_mapSettings = settings;
    m_map->setState(*m_mapState, m_mapSettings);
}
