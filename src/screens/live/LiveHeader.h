#pragma once

#include "model/LiveState.h"
#include "model/Settings.h"

#include <QWidget>

class Eyebrow;
class Headline;
class QLabel;

// The top of the live page: the mission in a headline that follows the phase, and while the
// drone is up a reminder to keep it in sight.
class LiveHeader : public QWidget {
    Q_OBJECT

public:
    explicit LiveHeader(QWidget *parent);

    void setState(const LiveState &state, const Settings &settings);

private:
    Eyebrow *m_eyebrow;
    Headline *m_headline;
    QLabel *m_caption;
};
