/*
 * Ties the replay's controls to a ReplayClock, which holds the time, the speed and whether it
 * plays. Control goes one way and display the other: clicks, drags and keys call the clock, and
 * its signals come back to showTime, showSpeed and the play button. The keys meet in drive: the
 * buttons' presses are caught by eventFilter, and those the scrubber ignores arrive at
 * keyPressEvent. The clock is held by reference, so it must outlive this widget.
 */
#include "screens/history/ReplayTransport.h"

#include "design/SBMetrics.h"
#include "design/components/SBButton.h"
#include "screens/history/ReplayClock.h"
#include "screens/history/ReplayPlayButton.h"
#include "screens/history/ReplayScrubber.h"
#include "screens/history/ReplayTimeText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rowSpacing = SBMetrics::space4;
constexpr int spacing = SBMetrics::space12;
constexpr int speedSpacing = SBMetrics::space4;

SBButtonStyle speedStyle(bool chosen)
{
    return {chosen ? SBButtonStyle::Kind::primary : SBButtonStyle::Kind::quiet, false};
}

} // namespace

ReplayTransport::ReplayTransport(ReplayClock &clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_play(new ReplayPlayButton(this))
    , m_scrubber(new ReplayScrubber(this))
    , m_time(new ReplayTimeText(this))
{
    m_scrubber->setAccessibleName(u"Replay position"_s);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(rowSpacing);
    rows->addWidget(m_scrubber);
    auto *row = new QHBoxLayout;
    row->setSpacing(spacing);
    rows->addLayout(row);
    row->addWidget(m_play);
    // A button moves the focus on with the arrow keys; in this row they move the replay.
    m_play->installEventFilter(this);
    row->addWidget(m_time);
    row->addStretch(1);
    auto *speeds = new QHBoxLayout;
    speeds->setSpacing(speedSpacing);
    // m_speeds keeps the order of ReplayClock::speeds, because showSpeed pairs the two by index.
    for (const int speed : ReplayClock::speeds) {
        auto *button = new SBButton(speedStyle(false), QString::number(speed) + u"\u00d7"_s, this);
        button->setCheckable(true);
        button->installEventFilter(this);
        connect(button, &SBButton::clicked, this, [this, speed] {
            m_clock.setSpeed(speed);
            // A press on the chosen speed leaves it chosen.
            showSpeed();
        });
        speeds->addWidget(button);
        m_speeds.append(button);
    }
    row->addLayout(speeds);

    connect(m_play, &ReplayPlayButton::clicked, &m_clock, &ReplayClock::togglePlaying);
    connect(m_scrubber, &ReplayScrubber::moved, &m_clock, &ReplayClock::seek);
    connect(&m_clock, &ReplayClock::timeChanged, this, &ReplayTransport::showTime);
    connect(&m_clock, &ReplayClock::playingChanged, m_play, &ReplayPlayButton::setPlaying);
    connect(&m_clock, &ReplayClock::speedChanged, this, &ReplayTransport::showSpeed);
    // The connections above carry changes, so the first duration, time and speed are put in by
    // hand.
    durationChanged();
    showSpeed();
}

void ReplayTransport::durationChanged()
{
    // The range goes first: showPosition is clamped to it, and a moment late in a longer mission
    // would stop at the old end.
    m_scrubber->setDuration(m_clock.duration());
    showTime();
}

void ReplayTransport::showTime()
{
    m_scrubber->showPosition(m_clock.position());
    m_time->setTimes(m_clock.position(), m_clock.duration());
}

void ReplayTransport::showSpeed()
{
    for (qsizetype i = 0; i < m_speeds.size(); ++i) {
        const bool chosen = ReplayClock::speeds[i] == m_clock.speed();
        m_speeds[i]->setButtonStyle(speedStyle(chosen));
        m_speeds[i]->setChecked(chosen);
    }
}

void ReplayTransport::keyPressEvent(QKeyEvent *event)
{
    if (drive(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

// Sees key presses before the buttons do. Returning true ends the event here, so a key that moved
// the replay does not reach the button as well.
bool ReplayTransport::eventFilter(QObject *watched, QEvent *event)
{
    // Space stays with the buttons: it presses the one with the focus.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Space && drive(key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool ReplayTransport::drive(const QKeyEvent *event)
{
    // Keypad arrows carry KeypadModifier, so that one is let through. With another modifier, as in
    // Shift+Left, the key is refused and stays free for other uses.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    // The keys move the knob the way they point: in a right-to-left layout Left is later.
    const double back = layoutDirection() == Qt::RightToLeft ? keyStepSeconds : -keyStepSeconds;
    switch (event->key()) {
    case Qt::Key_Space: m_clock.togglePlaying(); break;
    // Left to right, back is -5, so Left steps by -5 and Right by +5; right to left the signs
    // swap.
    case Qt::Key_Left: m_clock.step(back); break;
    case Qt::Key_Right: m_clock.step(-back); break;
    case Qt::Key_Home: m_clock.seek(0); break;
    case Qt::Key_End: m_clock.seek(m_clock.duration()); break;
    default: return false;
    }
    return true;
}
