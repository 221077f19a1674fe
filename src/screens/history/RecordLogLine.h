#pragma once

#include "design/components/Baseline.h"
#include "model/Notice.h"

#include <QFont>
#include <QWidget>

class QLabel;

// One line of a mission's log: the time of day with its seconds in a column of steady digits,
// then the notice's text, wrapping as far down as it needs. Both share the first baseline. The
// column is 70 wide unless the log sets it wider for a locale whose times need more.
//
//   ┌ 70 ──────┐ 12 ┌ text ──────────────────────────┐
//   10:47:05 PM     Driveway camera: someone you don't
//                   know
class RecordLogLine : public QWidget, public FirstBaseline {
    Q_OBJECT

public:
    explicit RecordLogLine(QWidget *parent);

    QString timeText() const { return m_time; }
    QString text() const;
    // How wide this line's time is drawn.
    int timeWidth() const;
    // At least the default column; lines of one log share one width so their texts line up.
    void setTimeColumnWidth(int width);
    // Repaints only what the new notice changes.
    void setNotice(const Notice &notice);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    int firstBaseline() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int textLeft() const;
    void placeText();

    const QFont m_timeFont;
    QLabel *const m_text;
    Notice m_notice;
    QString m_time;
    int m_timeColumnWidth;
};
