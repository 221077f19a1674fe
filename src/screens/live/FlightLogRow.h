#pragma once

#include "model/Notice.h"

#include <QFont>
#include <QWidget>

class QLabel;

// One line of the flight log: the time of day in a narrow column of steady digits, then the
// notice's text in its level's colour, wrapping as far down as it needs. Both share the first
// text baseline.
class FlightLogRow : public QWidget {
    Q_OBJECT

public:
    explicit FlightLogRow(QWidget *parent);

    const Notice &notice() const { return m_notice; }
    QString timeText() const { return m_time; }
    // Repaints only what the new notice changes.
    void setNotice(const Notice &notice);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeText();

    const QFont m_timeFont;
    const int m_timeColumn;
    QLabel *const m_text;
    Notice m_notice;
    QString m_time;
    // The height at the last width asked for: every new notice shifts the text of every row,
    // and the log's layout asks each row several times over for the same width.
    mutable int m_heightWidth = -1;
    mutable int m_height = 0;
};
