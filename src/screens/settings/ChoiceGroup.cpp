/*
 * Makes one radio button per string and gives it the string's index as its id in the button group,
 * so setCurrent(), current() and chosen() speak of the same number. A toggle by the user reaches
 * chosen() through the group's idToggled signal.
 */
#include "screens/settings/ChoiceGroup.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "screens/settings/ControlStyle.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr qreal fontSize = 13;
constexpr int choiceSpacing = SBMetrics::space6;

} // namespace

ChoiceGroup::ChoiceGroup(const QStringList &choices, QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(choiceSpacing);
    for (qsizetype i = 0; i < choices.size(); ++i) {
        auto *choice = new QRadioButton(choices[i], this);
        ControlStyle::apply(choice);
        choice->setFont(SBFont::text(fontSize));
        QPalette palette = choice->palette();
        palette.setColor(QPalette::WindowText, SB::ink);
        choice->setPalette(palette);
        m_group->addButton(choice, int(i));
        // Only the words take clicks, not the empty width beside them.
        column->addWidget(choice, 0, Qt::AlignLeading);
    }
    // Going from choice 0 to choice 1 toggles both buttons. The test passes on the one that became
    // checked, so chosen(1) is sent once.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            Q_EMIT chosen(id);
    });
}

// Gives -1 until a choice is checked, as the constructor selects none.
int ChoiceGroup::current() const
{
    return m_group->checkedId();
}

void ChoiceGroup::setCurrent(int index)
{
    // An unknown id gives null, so an index out of range leaves the selection alone.
    QAbstractButton *choice = m_group->button(index);
    if (!choice || choice->isChecked())
        return;
    // Blocks the group's signals, not its exclusivity: the previous choice is still unchecked, but
    // idToggled is not sent.
    const QSignalBlocker quiet(m_group);
    choice->setChecked(true);
}
