#pragma once

#include <QList>
#include <QWidget>

class ReplayClock;
class ReplayPlayButton;
class ReplayScrubber;
class ReplayTimeText;
class SBButton;

// The controls under the replay map that run the replay: the scrubber across the mission, the
// full width of the map, and under it play and pause, the clock and the speeds. Whichever of
// them has the focus, Space plays and pauses, Left and Right step five seconds back and on,
// Home and End go to the start and the end.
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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the key was one of the replay's.
    bool handleKey(const QKeyEvent *event);
    void showTime();
    void showSpeed();

    ReplayClock &m_clock;
    ReplayPlayButton *m_play = nullptr;
    ReplayScrubber *m_scrubber = nullptr;
    ReplayTimeText *m_time = nullptr;
    QList<SBButton *> m_speeds;
};
