#pragma once

#include "Baseline.h"
#include "Notice.h"

#include <QFont>
#include <QWidget>

class QLabel;

// One line of a mission's log: the time of day with its seconds in a column of steady digits,
// then the notice's text, wrapping as far down as it needs. Both share the first baseline.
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

    const QFont m_timeFont;
    QLabel *const m_text;
    Notice m_notice;
    QString m_time;
};
