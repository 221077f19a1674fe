#pragma once

#include "model/LiveState.h"
#include "model/Settings.h"
#include "screens/common/PictureTexts.h"

#include <QBasicTimer>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class Eyebrow;
class Headline;
class QLabel;

// The top of the live page: the mission in a headline that follows the phase, and while the
// drone is up a reminder to keep it in sight, or, while contact with the server is lost, how
// old the picture is.
class LiveHeader : public QWidget {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    LiveHeader(Clock clock, QWidget *parent);

    void setState(const LiveState &state, const SafetySettings &settings);
    // While the picture is not the grounds now (in linked mode, none yet or stale), the
    // headline says so instead of naming the phase; none when it is live.
    void setNotLive(const std::optional<PictureTexts::Headline> &headline);
    // The time of the last state while contact is lost; none while it is not.
    void setContactLost(const std::optional<QDateTime> &lastUpdate);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void showCaption();
    void showHeadline();

    const Clock m_clock;
    Eyebrow *m_eyebrow;
    Headline *m_headline;
    QLabel *m_caption;
    bool m_flying = false;
    PictureTexts::Headline m_phaseHeadline;
    std::optional<PictureTexts::Headline> m_notLive;
    std::optional<QDateTime> m_lostSince;
    // Counts the age of the picture on while contact is lost.
    QBasicTimer m_ageTimer;
};
