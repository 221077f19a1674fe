#pragma once

#include <QBasicTimer>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

// The draining bar of the approval alert: a pale track and, over it, a gradient fill as long
// as the part of the approval window still left. While on screen it follows the clock at up
// to ten updates a second, repainting only when the fill's end moves by a pixel; hidden, it
// does nothing.
class CountdownBar : public QWidget {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    static constexpr int barHeight = 3;
    static constexpr int updateIntervalMs = 100;

    CountdownBar(Clock clock, QWidget *parent);

    void setCountdown(const std::optional<QDateTime> &deadline, double approvalSeconds);

    // The part of the bar filled, 0 to 1, as last worked out.
    double fraction() const { return m_fraction; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void refresh();
    // The fill's length in device pixels, the unit in which a change can be seen.
    qint64 fillDevicePixels(double fraction) const;

    const Clock m_clock;
    std::optional<QDateTime> m_deadline;
    double m_approvalSeconds = 0;
    double m_fraction = 0;
    QBasicTimer m_timer;
};
