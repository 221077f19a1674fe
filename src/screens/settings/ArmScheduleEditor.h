#pragma once

#include "model/ArmPeriod.h"

#include <QList>
#include <QWidget>

class ArmPeriodRow;
class QLabel;
class QVBoxLayout;
class TextButton;

// The content of the settings page's "Arm automatically" row: up to four periods of the arming
// schedule, a button that adds one (every day, 22:00 to 07:00) while there is room, and what
// the schedule does. It reports the user's edits as the whole schedule; showing a schedule
// sends nothing.
//
//   [period row]
//   [period row]
//   Add a period                     (12.5 semibold, blue)
//   Inside a period the system is armed …   (12, muted)
class ArmScheduleEditor : public QWidget {
    Q_OBJECT

public:
    explicit ArmScheduleEditor(QWidget *parent);

    void showSchedule(const QList<ArmPeriod> &schedule);
    void setEditable(bool editable);

    QList<ArmPeriodRow *> rows() const { return m_rows; }
    TextButton *addButton() const { return m_add; }
    QString noteText() const;

Q_SIGNALS:
    void edited(const QList<ArmPeriod> &schedule);

private:
    QList<ArmPeriod> shown() const;
    void setRowCount(qsizetype count);

    QVBoxLayout *const m_column;
    QList<ArmPeriodRow *> m_rows;
    TextButton *const m_add;
    QLabel *const m_note;
    bool m_editable = true;
};
