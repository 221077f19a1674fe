#pragma once

#include <QStringList>
#include <QWidget>

class QButtonGroup;

// A column of radio buttons, one per choice, exactly one of them selected. It reports only the
// user's choices: showing a value with setCurrent() sends nothing, so a view can follow its
// model without echoing every update back into it.
class ChoiceGroup : public QWidget {
    Q_OBJECT

public:
    ChoiceGroup(const QStringList &choices, QWidget *parent);

    int current() const;
    void setCurrent(int index);

Q_SIGNALS:
    // The user selected the choice at `index` (a click, or the arrow keys).
    void chosen(int index);

private:
    QButtonGroup *const m_group;
};
