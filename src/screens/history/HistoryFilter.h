#pragma once

#include "model/MissionRecord.h"

#include <QWidget>

#include <array>

class QAbstractButton;
class QButtonGroup;

// The choice above the history's list of which missions it shows: "All · Flown · Held back".
// The one chosen reads in ink, the others as links; the arrow keys move the choice, as in any
// group of exclusive buttons.
//
//   All · Flown · Held back      (12.5; the choice semibold ink, the others blue)
class HistoryFilter : public QWidget {
    Q_OBJECT

public:
    enum class Choice { all, flown, heldBack };

    explicit HistoryFilter(QWidget *parent);

    Choice choice() const { return m_choice; }
    void choose(Choice choice);
    QAbstractButton *button(Choice choice) const;

    // Whether a mission is shown under this choice: flown ones left the pad, held-back ones
    // were logged without asking the user (disarmed, too windy, a camera off or snoozed).
    static bool admits(Choice choice, const MissionRecord &record);

Q_SIGNALS:
    // The user chose another choice.
    void chosen(HistoryFilter::Choice choice);

private:
    QButtonGroup *const m_group;
    std::array<QAbstractButton *, 3> m_buttons{};
    Choice m_choice = Choice::all;
};
