/*
 * Turns a mission phase into one of six steps and paints them as a row of bars with titles. The
 * step table decides everything: setPhase looks the phase up in it, and the resulting index drives
 * both the colours and the spoken name. The constructor measures the capitalised titles once, and
 * the size hints and the layout work from those widths. Painting and shownTexts go through the
 * same cells() and fittedTitle(), so the text reported is the text drawn.
 */
#include "screens/live/PhaseTimeline.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/accessibility/AccessibleRole.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

// ┌ cell ──────────────┐ 6 ┌ cell ─── …
// │ ════ bar 3 ═══════ │   │ ═══════
// │ 8                  │   │
// │ TITLE              │   │ TITLE
namespace {

constexpr qreal barHeight = 3;
constexpr qreal titleGap = 8;
constexpr qreal cellTrailing = 6;
constexpr qreal tightestTrailing = 2;
constexpr qreal titleSize = 9.5;
constexpr qreal titleTrackingPt = 1.2;
constexpr qreal doneBarOpacity = 0.6;
constexpr qreal laterBarOpacity = 0.1;
constexpr qreal laterTitleOpacity = 0.5;
// Below this the titles would be elided to nothing.
constexpr qreal minimumCellWidth = 28;

// One bar of the timeline and the phases that light it. Several phases may share a step, but a
// phase should stand in one step alone, since the lookup stops at the first match.
struct Step {
    QStringView title;
    std::initializer_list<Phase> phases;
};

// Not constexpr: clang does not take the lists behind initializer_list as constants.
const std::array steps{
    Step{u"Spotted", {Phase::awaitingApproval}},
    Step{u"Approved", {Phase::launching}},
    Step{u"On its way", {Phase::enRoute}},
    Step{u"Following", {Phase::following, Phase::holding}},
    Step{u"Coming home", {Phase::returning}},
    Step{u"Landed", {Phase::landing}},
};

// Searches the table in order. A phase listed under no step, such as docked, gives -1, which
// callers take as "no step is current".
int indexOf(Phase phase)
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (const Phase p : steps[i].phases) {
            if (p == phase)
                return int(i);
        }
    }
    return -1;
}

QFont titleFont()
{
    return SBFont::tracked(SBFont::text(titleSize, SBFont::Weight::semibold), titleTrackingPt);
}

enum class StepState { done, current, later };

} // namespace

PhaseTimeline::PhaseTimeline(QWidget *parent)
    : QWidget(parent)
    , m_titleFont(titleFont())
{
    // The titles are measured in the capitals they are drawn in, with the tracked font. Measuring
    // the mixed-case titles would give widths too small for the painted text.
    const QFontMetricsF metrics(m_titleFont);
    for (const Step &step : steps) {
        m_titles.append(step.title.toString().toUpper());
        m_titleWidths.append(metrics.horizontalAdvance(m_titles.last()));
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    AccessibleRole::set(this, QAccessible::StaticText);
    // The name is set here as well because setPhase returns early while the index stays the same:
    // a timeline that starts docked and is told "docked" would otherwise have no spoken name.
    setAccessibleName(spokenProgress(currentIndex()));
}

// Takes the zero-based index and speaks it from one, so 3 becomes "Step 4 of 6: Following". Any
// negative index means no mission; the index must be below the number of steps, as the table is
// read unchecked.
QString PhaseTimeline::spokenProgress(int index)
{
    if (index < 0)
        return u"Mission progress: no mission under way"_s;
    return u"Step %1 of %2: %3"_s.arg(index + 1)
        .arg(steps.size())
        .arg(steps[std::size_t(index)].title.toString());
}

// Compares steps rather than phases: going from following to holding keeps index 3, so the phase
// is stored but neither the spoken name nor the picture is touched.
void PhaseTimeline::setPhase(Phase phase)
{
    const int before = currentIndex();
    m_phase = phase;
    const int after = currentIndex();
    if (after == before)
        return;
    setAccessibleName(spokenProgress(after));
    update();
}

int PhaseTimeline::currentIndex() const
{
    return indexOf(m_phase);
}

QSize PhaseTimeline::sizeHint() const
{
    // Room for six even shares of the widest title plus its gap, which is the width from which
    // cells() can lay the steps out evenly.
    const qreal widest = *std::max_element(m_titleWidths.cbegin(), m_titleWidths.cend());
    return {qCeil((widest + cellTrailing) * qreal(steps.size())), minimumSizeHint().height()};
}

int PhaseTimeline::titlesWidth() const
{
    const qreal titles = std::accumulate(m_titleWidths.cbegin(), m_titleWidths.cend(), 0.0);
    return qCeil(titles + cellTrailing * qreal(steps.size()));
}

// Lays the steps out from left to right, choosing by the current width between even shares and
// shares that follow each title. The widths returned leave out the gap after each bar.
QList<PhaseTimeline::Cell> PhaseTimeline::cells() const
{
    const qreal count = qreal(steps.size());
    const qreal widest = *std::max_element(m_titleWidths.cbegin(), m_titleWidths.cend());
    const qreal even = qreal(width()) / count;
    QList<Cell> cells;
    // With a widest title of 80 an even share must reach 86, so this layout holds from a width of
    // 516 upwards.
    if (even - cellTrailing >= widest) {
        for (qsizetype i = 0; i < m_titles.size(); ++i)
            cells.append({qreal(i) * even, even - cellTrailing});
        return cells;
    }
    const qreal titles = std::accumulate(m_titleWidths.cbegin(), m_titleWidths.cend(), 0.0);
    // What the titles leave over goes to the gaps first, between 2 and 6 each. With titles of 300
    // in all, a width of 330 gives gaps of 5, and a width of 282 would give -3 and is held at 2.
    const qreal trailing =
        std::clamp((qreal(width()) - titles) / count, tightestTrailing, cellTrailing);
    // Only once the gaps have their full 6 is there anything to spare: at a width of 360 with
    // titles of 300, (360 - 300 - 36) / 6 adds 4 to each cell.
    const qreal spare = qMax(0.0, (qreal(width()) - titles - trailing * count) / count);
    // Shrinks all titles by the same factor when even the tightest gaps do not help: at a width of
    // 282, (282 - 12) / 300 leaves each title 0.9 of its width. The inner maximum keeps cells from
    // turning negative when the widget is narrower than its gaps.
    const qreal squeeze =
        qMin(1.0, qMax(0.0, qreal(width()) - trailing * count) / titles);
    qreal left = 0;
    for (const qreal title : m_titleWidths) {
        const qreal cell = title * squeeze + spare;
        cells.append({left, cell});
        left += cell + trailing;
    }
    return cells;
}

QString PhaseTimeline::fittedTitle(int index, qreal width) const
{
    if (m_titleWidths[index] <= width)
        return m_titles[index];
    return QFontMetricsF(m_titleFont).elidedText(m_titles[index], Qt::ElideRight, width);
}

QList<ShownText::Piece> PhaseTimeline::shownTexts() const
{
    const QList<Cell> laid = cells();
    QList<Piece> pieces;
    for (int i = 0; i < int(laid.size()); ++i)
        pieces.append({m_titles[i], fittedTitle(i, laid[i].width)});
    return pieces;
}

QSize PhaseTimeline::minimumSizeHint() const
{
    const QFontMetricsF metrics(m_titleFont);
    // Six cells of 28 with gaps of 6 make 204 wide. The height is also the one sizeHint() uses.
    return {qCeil((minimumCellWidth + cellTrailing) * qreal(steps.size())),
            qCeil(barHeight + titleGap + metrics.height())};
}

void PhaseTimeline::paintEvent(QPaintEvent *)
{
    const int current = currentIndex();
    const QFontMetricsF metrics(m_titleFont);
    const QList<Cell> laid = cells();
    // drawText places text by its baseline, so the ascent is added; rounding keeps that baseline
    // on a whole coordinate.
    const qreal baseline = qRound(barHeight + titleGap + metrics.ascent());

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(m_titleFont);
    for (int i = 0; i < int(steps.size()); ++i) {
        // With index 3 current, steps 0 to 2 are done and 4 and 5 are later. The test for a
        // negative index comes first, so that without a mission no step counts as done.
        const StepState state = current < 0 || i > current ? StepState::later
                                : i == current             ? StepState::current
                                                           : StepState::done;
        const QRectF bar(laid[i].left, 0, laid[i].width, barHeight);
        // Reset on each pass, because the pen set for the previous title would otherwise outline
        // this bar.
        painter.setPen(Qt::NoPen);
        switch (state) {
        case StepState::done: painter.setBrush(SB::withOpacity(SB::dTeal, doneBarOpacity)); break;
        case StepState::current: painter.setBrush(SB::gradientDark(bar)); break;
        case StepState::later: painter.setBrush(SB::withOpacity(SB::white, laterBarOpacity)); break;
        }
        painter.drawRoundedRect(bar, barHeight / 2, barHeight / 2);

        painter.setPen(state == StepState::current ? SB::dTitle
                       : state == StepState::done  ? SB::dLabel
                                                  : SB::withOpacity(SB::dLabel, laterTitleOpacity));
        painter.drawText(QPointF(bar.left(), baseline), fittedTitle(i, laid[i].width));
    }
}
