#pragma once

#include "model/LaunchVerdict.h"
#include "model/LiveState.h"
#include "model/Settings.h"

#include <QBasicTimer>
#include <QDateTime>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class ApprovalHero;
class CountdownBar;
class Metric;
class Paragraph;
class SBButton;
class VerdictLine;

// The alert card itself: the hero with the camera still, how the drone would fly, the facts
// for the decision (match, battery, wind, time left), the draining countdown, whether the drone
// can launch, and the two answers. White, 520 wide, rounded; the overlay around it paints its
// shadow.
//
//   hero 250 high
//   24 ┌ explanation (wraps)                              ┐ 24
//      │ 16                                               │
//      │ MATCH      24 BATTERY   24 WIND      24 EXPIRES IN │
//      │ 16                                               │
//      │ countdown bar, 3 high                            │
//      │ 16                                               │
//      │ ● Ready to fly                                   │
//      │ 16                                               │
//      │ [ ✈ Launch drone ]  12  [ Ignore ]               │
//      │ 16                                               │
//      └ footnote                                         ┘ 24
class ApprovalCard : public QWidget {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    static constexpr int cardWidth = 520;
    static constexpr qreal cornerRadius = 14;
    static constexpr int expiresIntervalMs = 250;

    enum class Figure { match, battery, wind, expiresIn };

    ApprovalCard(Clock clock, QWidget *parent);

    void setState(const LiveState &state, const SafetySettings &settings);
    // The launch stays open whatever the verdict, for corvane decides; against a no-go it
    // reads "Launch anyway".
    void setVerdict(const LaunchVerdict &verdict);

    ApprovalHero *hero() const { return m_hero; }
    Paragraph *explanation() const { return m_explanation; }
    Metric *figure(Figure which) const;
    CountdownBar *countdownBar() const { return m_countdown; }
    VerdictLine *verdictLine() const { return m_verdict; }
    SBButton *launchButton() const { return m_launch; }
    SBButton *ignoreButton() const { return m_ignore; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QWidget *makeBody();
    void showRemaining();

    const Clock m_clock;
    std::optional<QDateTime> m_deadline;
    ApprovalHero *m_hero = nullptr;
    Paragraph *m_explanation = nullptr;
    std::array<Metric *, 4> m_figures{};
    CountdownBar *m_countdown = nullptr;
    VerdictLine *m_verdict = nullptr;
    SBButton *m_launch = nullptr;
    SBButton *m_ignore = nullptr;
    QBasicTimer m_expiresTimer;
};
