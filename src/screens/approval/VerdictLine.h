#pragma once

#include "model/LaunchVerdict.h"

#include <QColor>
#include <QWidget>

class OneLineText;
class StatusDot;

// The card's word on whether the drone can launch: a status dot in the verdict's colour and its
// first reason, or "Ready to fly". Always one line, so the card keeps its height whatever the
// verdict says.
//
//   ● 6 Gusty — 27 of your 30 km/h limit
class VerdictLine : public QWidget {
    Q_OBJECT

public:
    explicit VerdictLine(QWidget *parent);

    void setVerdict(const LaunchVerdict &verdict);

    QString text() const;
    QColor color() const { return m_color; }
    // Teal when ready, the caution colour for a look, the alert colour for a no-go.
    static QColor colorOf(LaunchVerdict::Level level);

private:
    StatusDot *const m_dot;
    OneLineText *const m_text;
    QColor m_color;
};
