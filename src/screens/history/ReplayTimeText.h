#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

// The replay's clock, "m:ss / m:ss": the moment shown and the mission's length, in steady
// digits, and as wide as the length's text allows either figure to be, so it never changes
// width while the replay runs.
class ReplayTimeText : public QWidget {
    Q_OBJECT

public:
    explicit ReplayTimeText(QWidget *parent);

    QString text() const;
    void setTimes(double positionSeconds, double durationSeconds);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QFont m_font;
    QString m_position;
    QString m_duration;
};
