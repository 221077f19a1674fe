/*
 * Builds the dark column once, in the constructor, and from then on only changes its widgets in
 * place. Signals from the store lead to the update methods, which read the store afresh rather
 * than take values from the signal, so they can run in any order and as often as needed. They
 * write through pointers that makeStatus fills, so makeStatus has to come before the first of
 * them.
 */
#include "shell/Sidebar.h"

#include "design/Art.h"
#include "design/LocaleFormat.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/ArtImage.h"
#include "design/components/ClampedText.h"
#include "design/components/Dot.h"
#include "design/components/Hairline.h"
#include "design/components/StatusDot.h"
#include "design/components/StyledText.h"
#include "model/WholeNumber.h"
#include "shell/SidebarItem.h"
#include "store/AppStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QMargins brandPadding{20, 52, 20, 32};
constexpr int brandSpacing = 10;
constexpr int brandIconSize = 30;
constexpr qreal brandIconRadius = 7;
constexpr int navPadding = SBMetrics::space12;
constexpr int navSpacing = SBMetrics::space2;
constexpr QMargins statusPadding{20, 0, 20, 24};
constexpr int statusSpacing = SBMetrics::space12;
constexpr int phaseRowSpacing = SBMetrics::space8;
constexpr int linkRowSpacing = SBMetrics::space6;
constexpr qreal linkDotSize = 5;
// A reason why the link fails can be long: it wraps once, then ends in "…".
constexpr int linkLines = 2;

} // namespace

Sidebar::Sidebar(AppStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeBrand());

    auto *nav = new QVBoxLayout;
    // A row's widget reaches leadingGutter further left than the row it draws. Taking that off the
    // left margin puts the drawn row navPadding from the edge on both sides.
    nav->setContentsMargins(navPadding - SidebarItem::leadingGutter, 0, navPadding, 0);
    nav->setSpacing(navSpacing);
    // The rows must be direct children of one parent and be created in section order: the arrow
    // keys in SidebarItem walk the parent's direct children in that order.
    for (const Section section : allCases<Section>())
        nav->addWidget(new SidebarItem(store, section, this));
    layout->addLayout(nav);
    layout->addStretch(1);
    layout->addWidget(makeStatus());

    // The status block depends on both the state and the picture's kind, so a change of either
    // redraws it.
    connect(&m_store, &AppStore::stateChanged, this, &Sidebar::updateStatus);
    connect(&m_store, &AppStore::pictureChanged, this, &Sidebar::updateStatus);
    connect(&m_store, &AppStore::linkStatusChanged, this, &Sidebar::updateLink);
    connect(&m_store, &AppStore::saveProblemChanged, this, &Sidebar::updateSaveProblem);
    // The signals report changes only, so the first values are fetched by hand. The save problem
    // is missing here because makeStatus has already fetched it.
    updateStatus();
    updateLink();
}

QWidget *Sidebar::makeBrand()
{
    auto *brand = new QWidget(this);
    auto *row = new QHBoxLayout(brand);
    row->setContentsMargins(brandPadding);
    row->setSpacing(brandSpacing);
    const QString appIcon = u"app-icon"_s;
    // The header says whether the icon is there; it is decoded when the sidebar is first
    // painted, which a first start, under the welcome, does not do at once.
    if (!Art::size(appIcon).isEmpty()) {
        auto *icon = new ArtImage(appIcon, ArtImage::Mode::fill, brand);
        icon->setFixedSize(brandIconSize, brandIconSize);
        icon->setCornerRadius(brandIconRadius);
        row->addWidget(icon);
    }
    auto *names = new QVBoxLayout;
    names->setSpacing(1);
    names->addWidget(
        styledText(u"Corvane"_s, SBFont::display(17, SBFont::Weight::semibold), SB::dTitle, brand));
    names->addWidget(styledText(u"HOME SECURITY DRONE"_s,
                                SBFont::tracked(SBFont::text(8.5, SBFont::Weight::semibold), 1.3),
                                SB::dLabel, brand));
    row->addLayout(names);
    // Takes up the spare width, so the icon and the names stay together at the left.
    row->addStretch(1);
    return brand;
}

QWidget *Sidebar::makeStatus()
{
    auto *status = new QWidget(this);
    auto *column = new QVBoxLayout(status);
    column->setContentsMargins(statusPadding);
    column->setSpacing(statusSpacing);
    column->addWidget(new Hairline(Surface::dark, status));

    auto *phaseRow = new QHBoxLayout;
    phaseRow->setSpacing(phaseRowSpacing);
    // This colour only gets the dot started: updateStatus sets it again before the constructor
    // ends, then with the picture's kind taken into account.
    m_phaseDot = new StatusDot(phaseColor(m_store.state()), status);
    phaseRow->addWidget(m_phaseDot, 0, Qt::AlignVCenter);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_phaseLabel =
        styledText(QString(), SBFont::text(12.5, SBFont::Weight::semibold), SB::dTitle, status);
    m_armedLabel = styledText(QString(), SBFont::text(11), SB::dBody, status);
    lines->addWidget(m_phaseLabel);
    lines->addWidget(m_armedLabel);
    phaseRow->addLayout(lines, 1);
    column->addLayout(phaseRow);

    auto *linkRow = new QHBoxLayout;
    linkRow->setSpacing(linkRowSpacing);
    m_linkDot = new Dot(linkDotSize, SB::dTeal, status);
    // Beside the first line, whether the text takes one or two.
    linkRow->addWidget(m_linkDot, 0, Qt::AlignTop);
    m_linkLabel = new ClampedText(QString(), SBFont::text(10.5), SB::dLabel, linkLines, status);
    linkRow->addWidget(m_linkLabel, 1);
    column->addLayout(linkRow);
    m_saveProblem = styledText(QString(), SBFont::text(10.5), SB::caution, status, Wrap::yes);
    m_saveProblem->setObjectName(u"saveProblem"_s);
    column->addWidget(m_saveProblem);
    // Run before the column is first shown: without a problem the label starts hidden, and the
    // layout keeps no room for it.
    updateSaveProblem();
    return status;
}

// The order of the tests decides. A waiting alert comes first, and arming counts only while
// docked, so a disarmed drone in the air is still soft blue. A phase not named here gets soft blue
// too.
QColor Sidebar::phaseColor(const LiveState &state)
{
    if (state.phase == Phase::awaitingApproval)
        return SB::lilac;
    if (state.phase == Phase::docked)
        return state.armed ? SB::dTeal : SB::muted;
    return SB::softBlue;
}

QString Sidebar::armedLine(const LiveState &state)
{
    if (!state.armed)
        return u"Disarmed"_s;
    return u"Armed \u00b7 "_s + roundedText(state.drone.battery, Plausible::percent)
           + u"% battery"_s;
}

// Three cases: without a picture both lines are fixed words and the state is not used; a stale
// picture keeps the last phase but loses its colour and pulse; otherwise the state is shown in
// full. A drone last known to be flying, for example, gets a muted, still dot, its phase, and
// "Last seen" with the time.
void Sidebar::updateStatus()
{
    const LiveState &state = m_store.state();
    const LivePicture &picture = m_store.picture();
    if (picture.kind() == LivePicture::Kind::none) {
        m_phaseDot->setColor(SB::muted);
        // Switched off explicitly, as the dot may still be pulsing from an earlier update.
        m_phaseDot->setPulsing(false);
        setTextIfChanged(m_phaseLabel, u"Not connected"_s);
        setTextIfChanged(m_armedLabel, u"No live picture yet"_s);
        return;
    }
    // The phase as last known, and when that was instead of the battery it had then.
    const bool stale = picture.kind() == LivePicture::Kind::stale;
    m_phaseDot->setColor(stale ? SB::muted : phaseColor(state));
    // Pulses in every phase but docked, so also while an alert waits, and never on stale data.
    m_phaseDot->setPulsing(!stale && state.phase != Phase::docked);
    setTextIfChanged(m_phaseLabel, label(state.phase).toString());
    setTextIfChanged(m_armedLabel,
                     stale ? u"Last seen "_s + LocaleFormat::shortTime(picture.lastSeen())
                           : armedLine(state));
}

// The dot knows only broken or not; anything finer is left to the text, which the label limits to
// linkLines lines.
void Sidebar::updateLink()
{
    const LinkStatus &link = m_store.linkStatus();
    m_linkDot->setColor(link.broken() ? SB::alert : SB::dTeal);
    m_linkLabel->setText(link.text());
}

void Sidebar::updateSaveProblem()
{
    const std::optional<QString> problem = m_store.saveProblem();
    setTextIfChanged(m_saveProblem, problem.value_or(QString()));
    // Whether there is a problem decides, not whether its text is empty. Hiding the label also
    // closes the gap it would leave in the column.
    m_saveProblem->setVisible(problem.has_value());
}

void Sidebar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Spans the widget's full height, not just the part being repainted, so a partial repaint
    // matches the colours around it.
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, SB::navy);
    background.setColorAt(1, SB::navy2);
    p.fillRect(rect(), background);
}
