/*
 * Keeps two texts in step with the flight: a headline and a caption beside or below it. Each is
 * chosen from stored state, so the setters may come in varying order: a "not live" headline wins
 * over the phase's, and a lost-contact text wins over the reminder. While contact is lost and the
 * header is visible, a one-second timer rewrites the caption so that its age moves on.
 */
#include "screens/live/LiveHeader.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/BesideOrBelow.h"
#include "design/components/Eyebrow.h"
#include "design/components/Headline.h"
#include "design/components/StyledText.h"
#include "model/TextBounds.h"
#include "model/WholeNumber.h"
#include "screens/common/ContactText.h"

#include <QLabel>
#include <QTimerEvent>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// EYEBROW
// 10
// Headline with emphasis.          ≥ 24   Keep the drone in sight …   (bottom-aligned)
//
// Where the headline and the caption would not fit on one line, the caption goes under it.
namespace {

constexpr qreal headlineSize = 28;
constexpr qreal captionSize = 11.5;
constexpr int titleSpacing = 10;
constexpr int captionGap = SBMetrics::space24;
constexpr int captionBelowGap = SBMetrics::space8;
constexpr int ageTickMs = 1000;
constexpr QStringView keepInSight = u"Keep the drone in sight while it flies";

struct HeadlineParts {
    QString lead;
    QString emphasis;
};

// Splits the headline into its plain and its emphasised part; the full stop is added by setState.
// The following phase alone reads the settings. The switch has no default, which lets a compiler
// warn when a phase is added without a headline, and the empty result after it covers a value
// outside the enumeration.
HeadlineParts headlineParts(Phase phase, const SafetySettings &settings)
{
    switch (phase) {
    case Phase::docked: return {u"The drone is "_s, u"on its pad"_s};
    case Phase::awaitingApproval: return {u"Waiting for "_s, u"your decision"_s};
    case Phase::launching: return {u"Taking "_s, u"off"_s};
    case Phase::enRoute: return {u"On its way to "_s, u"the visitor"_s};
    case Phase::following:
        return {u"Following "_s, u"at "_s + truncatedText(settings.followDistance) + u" m"_s};
    case Phase::holding: return {u"Holding "_s, u"position"_s};
    case Phase::returning: return {u"Coming "_s, u"home"_s};
    case Phase::landing: return {u"Landing "_s, u"now"_s};
    }
    return {};
}

} // namespace

LiveHeader::LiveHeader(Clock clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(std::move(clock))
    , m_eyebrow(new Eyebrow(u"Live flight"_s, Surface::dark, this))
    , m_headline(new Headline(QString(), QString(), u"."_s, headlineSize, Surface::dark, this))
    , m_caption(styledText(keepInSight.toString(), SBFont::text(captionSize), SB::dLabel, this))
{
    m_eyebrow->setObjectName(u"liveEyebrow"_s);
    m_headline->setObjectName(u"liveHeadline"_s);
    m_caption->setObjectName(u"liveCaption"_s);
    m_caption->hide();

    auto *titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(titleSpacing);
    titles->addWidget(m_eyebrow);
    titles->addWidget(m_headline);

    auto *row = new BesideOrBelow(this);
    row->setLead(titles);
    row->setTrailing(m_caption);
    row->setSpacings(captionGap, captionBelowGap);
    row->setBesideAlignment(Qt::AlignBottom);
}

void LiveHeader::setState(const LiveState &state, const SafetySettings &settings)
{
    const bool flying = airborne(state.phase);
    // While airborne without a mission id, an empty name is passed on, and the eyebrow still
    // carries the dot.
    m_eyebrow->setText(flying ? u"Live flight \u00b7 "_s
                                    + TextBounds::name(state.missionId.value_or(QString()))
                              : u"Live flight"_s);
    const HeadlineParts parts = headlineParts(state.phase, settings);
    // Stored even while a "not live" headline covers it, so that setNotLive can go back to the
    // current phase without waiting for another state.
    m_phaseHeadline = {parts.lead, parts.emphasis, u"."_s};
    m_flying = flying;
    showHeadline();
    showCaption();
}

void LiveHeader::setNotLive(const std::optional<PictureTexts::Headline> &headline)
{
    if (headline == m_notLive)
        return;
    m_notLive = headline;
    showHeadline();
}

void LiveHeader::showHeadline()
{
    const PictureTexts::Headline &shown = m_notLive ? *m_notLive : m_phaseHeadline;
    m_headline->setParts(shown.lead, shown.emphasis, shown.tail);
}

// A new time restarts the timer, so the next tick comes a full second after the caption was
// written. While hidden, the time is only stored and showEvent starts the timer.
void LiveHeader::setContactLost(const std::optional<QDateTime> &lastUpdate)
{
    if (lastUpdate == m_lostSince)
        return;
    m_lostSince = lastUpdate;
    showCaption();
    if (m_lostSince && isVisible())
        m_ageTimer.start(ageTickMs, this);
    else
        m_ageTimer.stop();
}

// Rebuilds colour, text and visibility together from m_lostSince and m_flying. The age is worked
// out from the clock at each call, not added up tick by tick, so a late or skipped tick leaves no
// error behind.
void LiveHeader::showCaption()
{
    QPalette palette = m_caption->palette();
    palette.setColor(QPalette::WindowText, m_lostSince ? SB::alert : SB::dLabel);
    m_caption->setPalette(palette);
    setTextIfChanged(m_caption, m_lostSince ? ContactText::lostContact(*m_lostSince, m_clock())
                                            : keepInSight.toString());
    // Lost contact shows the caption on the ground too, while the reminder needs a drone in the
    // air.
    m_caption->setVisible(m_flying || m_lostSince);
}

void LiveHeader::showEvent(QShowEvent *)
{
    // No ticks came while the header was hidden, so the text is brought up to date now and not a
    // second later.
    showCaption();
    if (m_lostSince)
        m_ageTimer.start(ageTickMs, this);
}

void LiveHeader::hideEvent(QHideEvent *)
{
    m_ageTimer.stop();
}

void LiveHeader::timerEvent(QTimerEvent *event)
{
    // Timer events that are not the age timer's belong to the base class and must reach it.
    if (event->timerId() != m_ageTimer.timerId())
        return QWidget::timerEvent(event);
    showCaption();
}
