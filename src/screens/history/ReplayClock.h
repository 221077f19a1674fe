#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <optional>

// Where a mission's replay stands: a moment from its start to its end, whether it plays, and
// how much faster than the mission itself. It has no moment until it is first played or moved,
// which is when the detail leaves its still picture. While playing it follows the frame beat
// (Ticker::frames()), and only then; it stops by itself at the end.
class ReplayClock : public QObject {
    Q_OBJECT

public:
    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    static constexpr int speeds[] = {1, 4, 16};
    static constexpr int firstSpeed = 4;

    explicit ReplayClock(QObject *parent);
    ~ReplayClock() override;

    // A new mission of `durationSeconds`: stopped, with no moment yet.
    void reset(double durationSeconds);
    double duration() const { return m_duration; }

    std::optional<double> time() const { return m_time; }
    // The moment shown: the start while there is none.
    double position() const { return m_time.value_or(0); }
    void seek(double second);
    void step(double seconds);

    bool isPlaying() const { return m_playing; }
    // From the start again when at the end.
    void play();
    void pause();
    void togglePlaying();

    int speed() const { return m_speed; }
    void setSpeed(int speed);

    // Empty: a steady clock of its own.
    void setClock(Clock clock);

Q_SIGNALS:
    void timeChanged();
    void playingChanged(bool playing);
    void speedChanged(int speed);

private:
    void setTime(double second);
    void tick();
    qint64 nowMs() const;

    double m_duration = 0;
    std::optional<double> m_time;
    bool m_playing = false;
    int m_speed = firstSpeed;
    qint64 m_lastTickMs = 0;
    Clock m_clock;
    QElapsedTimer m_elapsed;
};
