/*
 * Builds the alert card once and then only refills it. State, settings and the verdict come in
 * through setState and setVerdict, and ApprovalTexts turns them into the words and figures handed
 * to the child widgets. Between those calls a timer, running only while the card is visible,
 * rewrites the time left from the stored deadline and the clock given at construction. The two
 * buttons are created here but connected to nothing; the card's owner does that through the
 * accessors.
 */
#include "screens/approval/ApprovalCard.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/Metric.h"
#include "design/components/Paragraph.h"
#include "design/components/SBButton.h"
#include "design/components/StyledText.h"
#include "model/Duration.h"
#include "screens/approval/ApprovalHero.h"
#include "screens/approval/ApprovalTexts.h"
#include "screens/approval/CountdownBar.h"
#include "screens/approval/VerdictLine.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QTimerEvent>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int bodyPadding = SBMetrics::space24;
constexpr int bodySpacing = SBMetrics::space16;
constexpr int figureSpacing = SBMetrics::space24;
constexpr int buttonSpacing = SBMetrics::space12;
// The figure itself is rewritten every 250 ms, so about twenty updates fall within one such
// interval.
constexpr int expiresReaderIntervalMs = 5000;
constexpr qreal explanationSize = 14;
constexpr qreal explanationLineSpacing = 3;
constexpr qreal footnoteSize = 11.5;

// The enum's order is the array's order: the labels in makeBody must be listed as Figure declares
// them, or a value lands under another heading.
std::size_t index(ApprovalCard::Figure figure)
{
    return static_cast<std::size_t>(figure);
}

} // namespace

ApprovalCard::ApprovalCard(Clock clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(std::move(clock))
{
    setFixedWidth(cardWidth);
    auto *column = new QVBoxLayout(this);
    // No margins at this level, so the hero reaches the card's edges; the body brings its own
    // padding.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The hero gets the same radius paintEvent rounds the card with, so the two outlines meet at
    // the top corners.
    m_hero = new ApprovalHero(cornerRadius, this);
    column->addWidget(m_hero);
    column->addWidget(makeBody());
}

// Creates every child below the hero. It has to run in the constructor, because the setters use
// these pointers without checking them.
QWidget *ApprovalCard::makeBody()
{
    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(bodyPadding, bodyPadding, bodyPadding, bodyPadding);
    column->setSpacing(bodySpacing);

    m_explanation = new Paragraph(QString(), SBFont::text(explanationSize), SB::body,
                                  explanationLineSpacing, body);
    column->addWidget(m_explanation);

    auto *figures = new QHBoxLayout;
    figures->setSpacing(figureSpacing);
    // Heading and unit for each figure, in Figure's order. The time left has no unit, since its
    // value is already written as minutes and seconds.
    const std::array<std::pair<QString, QString>, 4> labels{{{u"Match"_s, u"% unknown"_s},
                                                             {u"Battery"_s, u"%"_s},
                                                             {u"Wind"_s, u"km/h"_s},
                                                             {u"Expires in"_s, QString()}}};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        m_figures[i] =
            new Metric(labels[i].first, QString(), labels[i].second, Surface::light, body);
        // Equal stretch shares the row: 520 less two paddings and three gaps of 24 leaves 400, so
        // 100 for each figure unless one needs more.
        figures->addWidget(m_figures[i], 1);
    }
    m_figures[index(Figure::expiresIn)]->setTint(SB::purple);
    // The time left, read no more than every few seconds so a reader does not chatter.
    m_figures[index(Figure::expiresIn)]->setReaderIntervalMs(expiresReaderIntervalMs);
    column->addLayout(figures);

    // The bar counts against the same clock as the time figure, so the two cannot drift apart.
    m_countdown = new CountdownBar(m_clock, body);
    column->addWidget(m_countdown);

    m_verdict = new VerdictLine(body);
    column->addWidget(m_verdict);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(buttonSpacing);
    m_launch =
        new SBButton({.kind = SBButtonStyle::Kind::primary, .wide = true}, u"Launch drone"_s, body);
    m_launch->setSymbol(u"paperplane.fill"_s);
    // The window's Drone menu owns the keys; a second shortcut on them would leave both dead.
    m_launch->setToolTip(u"Launch drone (%1)"_s.arg(
        QKeySequence(Qt::CTRL | Qt::Key_Return).toString(QKeySequence::NativeText)));
    m_ignore =
        new SBButton({.kind = SBButtonStyle::Kind::secondary, .wide = true}, u"Ignore"_s, body);
    m_ignore->setToolTip(
        u"Ignore (%1)"_s.arg(QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText)));
    buttons->addWidget(m_launch, 1);
    buttons->addWidget(m_ignore, 1);
    column->addLayout(buttons);

    column->addWidget(styledText(
        u"You must be able to see the drone while it flies. Nothing launches without your yes."_s,
        SBFont::text(footnoteSize), SB::muted, body, Wrap::yes));
    return body;
}

Metric *ApprovalCard::figure(Figure which) const
{
    return m_figures[index(which)];
}

void ApprovalCard::setState(const LiveState &state, const SafetySettings &settings)
{
    m_hero->setState(state);
    m_explanation->setText(ApprovalTexts::explanation(settings));
    m_figures[index(Figure::match)]->setValue(ApprovalTexts::match(state));
    m_figures[index(Figure::battery)]->setValue(ApprovalTexts::battery(state));
    m_figures[index(Figure::wind)]->setValue(ApprovalTexts::wind(state));
    // Stored before showRemaining reads it; the other way round the figure would show the previous
    // deadline until the next tick.
    m_deadline = state.approvalDeadline;
    m_countdown->setCountdown(state.approvalDeadline, settings.approvalSeconds);
    showRemaining();
}

// Only the launch button's label depends on the level. Any level but no-go puts the normal label
// back, so a verdict that improves undoes the warning.
void ApprovalCard::setVerdict(const LaunchVerdict &verdict)
{
    m_verdict->setVerdict(verdict);
    m_launch->setText(verdict.level() == LaunchVerdict::Level::noGo ? u"Launch anyway"_s
                                                                    : u"Launch drone"_s);
}

// Works the time out afresh from the deadline and the clock instead of counting down, so late or
// skipped ticks add no error. A missing or past deadline gives 0 seconds.
void ApprovalCard::showRemaining()
{
    m_figures[index(Figure::expiresIn)]->setValue(
        mmss(ApprovalTexts::remainingSeconds(m_deadline, m_clock())));
}

void ApprovalCard::showEvent(QShowEvent *)
{
    // The value may be stale from the time spent hidden, and the first tick is still 250 ms away.
    showRemaining();
    m_expiresTimer.start(expiresIntervalMs, this);
}

void ApprovalCard::hideEvent(QHideEvent *)
{
    m_expiresTimer.stop();
}

void ApprovalCard::timerEvent(QTimerEvent *event)
{
    // Timers other than the card's own go on to the base class.
    if (event->timerId() != m_expiresTimer.timerId())
        return QWidget::timerEvent(event);
    showRemaining();
}

void ApprovalCard::paintEvent(QPaintEvent *)
{
    // Only the rounded shape is filled; the corners outside it stay unpainted, so what the parent
    // drew there shows through.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SB::white);
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}
