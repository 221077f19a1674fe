#pragma once

#include "model/WayHome.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

// The battery's reach while the drone flies, under its figure: a thin bar of the charge left
// with a tick where the way home needs it (the return level and the way's own share), and how
// long that leaves. Close to the point where the drone must turn, bar and line take the caution
// colour. A screen reader reads it as one sentence, the battery first.
//
//   ███████████████████───────|──────────   bar 4 high, tick 10 high and 2 wide
//   6
//   About 4:10 in the air · 0:35 to come home
class WayHomeBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 4;
    static constexpr int tickHeight = 10;
    static constexpr int tickWidth = 2;

    explicit WayHomeBar(QWidget *parent);

    void setReach(double batteryPercent, const WayHome &way);

    QString line() const { return m_line; }
    bool isTight() const { return m_tight; }
    // Where the tick stands, 0 to 1 along the bar; none until the drain is known.
    std::optional<double> tickAt() const { return m_tickAt; }

    // "About 4:10 in the air · 0:35 to come home"; the time home alone until the drain is known.
    static QString lineText(const WayHome &way);
    // "Battery: 62 %, about 4:10 in the air, 0:35 to come home"
    static QString spokenText(double batteryPercent, const WayHome &way);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QFont m_font;
    double m_fill = 0;
    std::optional<double> m_tickAt;
    QString m_line;
    bool m_tight = false;
};
