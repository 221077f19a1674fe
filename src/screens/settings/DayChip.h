#pragma once

#include <QAbstractButton>

// One day of the week in a period of the arming schedule: its short name on a small rounded
// chip, teal with white text while the period starts that day, pale otherwise.
//
//   ╭ 8 │ Mon │ 8 ╮  26 high, radius 6
class DayChip : public QAbstractButton {
    Q_OBJECT

public:
    // `shortName` is shown, `fullName` read out.
    DayChip(const QString &shortName, const QString &fullName, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_hovered = false;
};
