#pragma once

#include "model/ArmPeriod.h"

#include <QMap>
#include <QWidget>

class DayChip;
class QTimeEdit;
class TextButton;

// One period of the arming schedule: the days it starts on, in the locale's order of the week,
// then from and to in the locale's time format, and a button that removes it. It reports the
// user's edits only: showing a period sends nothing. At least one day stays chosen.
//
//   [Mon][Tue][Wed][Thu][Fri][Sat][Sun] 12 [22:00] – [07:00] 12 Remove
class ArmPeriodRow : public QWidget {
    Q_OBJECT

public:
    explicit ArmPeriodRow(QWidget *parent);

    void showPeriod(const ArmPeriod &period);
    // What the row shows now, the days in the week's order from Monday.
    ArmPeriod period() const;

    DayChip *dayChip(Weekday day) const { return m_days.value(day); }
    QTimeEdit *fromField() const { return m_from; }
    QTimeEdit *toField() const { return m_to; }
    TextButton *removeButton() const { return m_remove; }

Q_SIGNALS:
    void edited();
    void removeClicked();

private:
    QMap<Weekday, DayChip *> m_days;
    QTimeEdit *const m_from;
    QTimeEdit *const m_to;
    TextButton *const m_remove;
};
