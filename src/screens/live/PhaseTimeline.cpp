/*
 * Maps the mission phase to one of a fixed row of steps and paints the row as bars with titles.
 * The steps table is the single source: indexOf() searches it, the size hints and the painting
 * count its entries, and the spoken text takes its titles. setPhase() stores the phase but updates
 * the accessible name and repaints only if the step differs. paintEvent() works out the current
 * step afresh, so no separate index has to be kept in line with the phase.
 */
#include "screens/live/PhaseTimeline.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/accessibility/AccessibleRole.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <array>
#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

// ┌ cell ──────────────┐ 6 ┌ cell ─── …
// │ ════ bar 3 ═══════ │   │ ═══════
// │ 8                  │   │
// │ TITLE              │   │ TITLE
namespace {

constexpr qreal barHeight = 3;
constexpr qreal titleGap = 8;
// Kept free at the right of each cell, the last one included, so the row of bars ends 6 short of
// the widget's edge.
constexpr qreal cellTrailing = 6;
constexpr qreal titleSize = 9.5;
constexpr qreal titleTrackingPt = 1.2;
constexpr qreal doneBarOpacity = 0.6;
constexpr qreal laterBarOpacity = 0.1;
constexpr qreal laterTitleOpacity = 0.5;
// Below this the titles would be elided to nothing.
constexpr qreal minimumCellWidth = 28;

// One step can stand for several phases, as Following does for following and holding. The order of
// the table is the order on screen and in the spoken count.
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

// A phase listed under no step gives -1, which the callers read as no mission under way. Holding
// gives 3, the same as following.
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
    // The width may grow with the panel, while the height stays at the one sizeHint() gives.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    AccessibleRole::set(this, QAccessible::StaticText);
    setAccessibleName(spokenProgress(currentIndex()));
}

// The index counts from zero and the spoken step from one. It must be negative or a valid place in
// the table, as currentIndex() returns it, since the table is read without a further check.
QString PhaseTimeline::spokenProgress(int index)
{
    if (index < 0)
        return u"Mission progress: no mission under way"_s;
    return u"Step %1 of %2: %3"_s.arg(index + 1)
        .arg(steps.size())
        .arg(steps[std::size_t(index)].title.toString());
}

void PhaseTimeline::setPhase(Phase phase)
{
    const int before = currentIndex();
    m_phase = phase;
    const int after = currentIndex();
    // Steps are compared, not phases: going from following to holding stores the new phase but
    // leaves the picture and the spoken text alone.
    if (after == before)
        return;
    setAccessibleName(spokenProgress(after));
    update();
}

int PhaseTimeline::currentIndex() const
{
    return indexOf(m_phase);
}

// All cells are equally wide, so each must hold the widest title. If that title measures 70, the
// hint is (70 + 6) * 6 = 456. Titles are measured in capitals because that is how they are
// painted.
QSize PhaseTimeline::sizeHint() const
{
    const QFontMetricsF metrics(m_titleFont);
    qreal widest = 0;
    for (const Step &step : steps)
        widest = qMax(widest, metrics.horizontalAdvance(step.title.toString().toUpper()));
    return {qCeil((widest + cellTrailing) * qreal(steps.size())), minimumSizeHint().height()};
}

QSize PhaseTimeline::minimumSizeHint() const
{
    const QFontMetricsF metrics(m_titleFont);
    // With six steps this comes to (28 + 6) * 6 = 204; at widths near it, longer titles are
    // elided.
    return {qCeil((minimumCellWidth + cellTrailing) * qreal(steps.size())),
            qCeil(barHeight + titleGap + metrics.height())};
}

void PhaseTimeline::paintEvent(QPaintEvent *)
{
    const int current = currentIndex();
    const QFontMetricsF metrics(m_titleFont);
    const qreal cellWidth = qreal(width()) / qreal(steps.size());
    // A cell narrower than its trailing gap would otherwise give a negative width for the bar and
    // the title.
    const qreal contentWidth = qMax(0.0, cellWidth - cellTrailing);
    // Text is placed by its baseline, so the ascent is added to the bar and the gap. Rounding puts
    // all titles on the same whole coordinate.
    const qreal baseline = qRound(barHeight + titleGap + metrics.ascent());

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(m_titleFont);
    for (int i = 0; i < int(steps.size()); ++i) {
        // With step 3 current, 0 to 2 are done and 4 and 5 are later. With -1 every step is later.
        const StepState state = current < 0 || i > current ? StepState::later
                                : i == current             ? StepState::current
                                                           : StepState::done;
        const QRectF bar(i * cellWidth, 0, contentWidth, barHeight);
        painter.setPen(Qt::NoPen);
        switch (state) {
        case StepState::done: painter.setBrush(SB::withOpacity(SB::dTeal, doneBarOpacity)); break;
        case StepState::current: painter.setBrush(SB::gradientDark(bar)); break;
        case StepState::later: painter.setBrush(SB::withOpacity(SB::white, laterBarOpacity)); break;
        }
        // A radius of half the height makes the bar's ends fully round.
        painter.drawRoundedRect(bar, barHeight / 2, barHeight / 2);

        painter.setPen(state == StepState::current ? SB::dTitle
                       : state == StepState::done  ? SB::dLabel
                                                  : SB::withOpacity(SB::dLabel, laterTitleOpacity));
        const QString title = steps[std::size_t(i)].title.toString().toUpper();
        painter.drawText(QPointF(bar.left(), baseline),
                         metrics.elidedText(title, Qt::ElideRight, contentWidth));
    }
}
