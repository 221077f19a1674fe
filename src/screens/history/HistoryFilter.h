#pragma once

#include "screens/history/HistorySearch.h"

#include <QWidget>

#include <array>

class QAbstractButton;
class QButtonGroup;

// The choice above the history's list of which missions it shows: "All · Flown · Not flown ·
// Held back". The one chosen reads in ink, the others as links; the arrow keys move the choice,
// as in any group of exclusive buttons. Words rather than buttons, so the four fit the list's
// narrow pane at any size the window can be.
//
//   All · Flown · Not flown · Held back      (12.5; the choice semibold ink, the others blue)
class HistoryFilter : public QWidget {
    Q_OBJECT

public:
    using Choice = HistorySearch::Flight;

    explicit HistoryFilter(QWidget *parent);

    Choice choice() const { return m_choice; }
    void choose(Choice choice);
    QAbstractButton *button(Choice choice) const;
    // In the order they read.
    QList<QAbstractButton *> buttons() const;

Q_SIGNALS:
    // The user chose another choice.
    void chosen(HistoryFilter::Choice choice);

private:
    QButtonGroup *const m_group;
    std::array<QAbstractButton *, 4> m_buttons{};
    Choice m_choice = Choice::all;
};
