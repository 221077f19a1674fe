#pragma once

#include <QList>
#include <QWidget>

class ReplayClock;
class ReplayPlayButton;
class ReplayScrubber;
class ReplayTimeText;
class SBButton;

// The controls under the replay map that run the replay: the scrubber across the mission, the
// full width of the map, and under it play and pause, the clock and the speeds. Space plays and
// pauses, Left and Right step five seconds back and on, Home and End go to the start and the
// end: on the scrubber, and from anywhere else in the record the detail hands them on
// (`drive`); Space on a button presses the button.
//
//   [━━━━━━━━━●━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━]
//   4
//   [▶] 12 0:42 / 2:05                 [1×] 4 [4×] 4 [16×]
class ReplayTransport : public QWidget {
    Q_OBJECT

public:
    static constexpr double keyStepSeconds = 5;

    ReplayTransport(ReplayClock &clock, QWidget *parent);

    ReplayPlayButton *playButton() const { return m_play; }
    ReplayScrubber *scrubber() const { return m_scrubber; }
    ReplayTimeText *timeText() const { return m_time; }
    QList<SBButton *> speedButtons() const { return m_speeds; }

    // The clock's mission changed length.
    void durationChanged();
    // Runs the replay by one of its keys; false when the key is not one of them.
    bool drive(const QKeyEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTime();
    void showSpeed();

    ReplayClock &m_clock;
    ReplayPlayButton *m_play = nullptr;
    ReplayScrubber *m_scrubber = nullptr;
    ReplayTimeText *m_time = nullptr;
    QList<SBButton *> m_speeds;
};
