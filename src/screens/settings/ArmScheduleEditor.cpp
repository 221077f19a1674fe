/*
 * Edits a list of periods, one row widget for each, with the rows themselves holding the state:
 * shown() rebuilds the schedule from them whenever it is needed. Adding and removing take that
 * list, change it, pass it to showSchedule() and then emit edited(), so a listener finds the rows
 * already up to date. Rows are reused by position; setRowCount() creates or drops them at the end
 * of the list.
 */
#include "screens/settings/ArmScheduleEditor.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/StyledText.h"
#include "design/components/TextButton.h"
#include "model/ArmSchedule.h"
#include "screens/settings/ArmPeriodRow.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int spacing = SBMetrics::space8;
constexpr qreal buttonSize = 12.5;
constexpr qreal noteSize = 12;
constexpr int noteMaxWidth = 560;

// The end is earlier in the day than the start: the period runs from the evening into the next
// morning.
ArmPeriod nightly()
{
    return ArmPeriod{{Weekday::mon, Weekday::tue, Weekday::wed, Weekday::thu, Weekday::fri,
                      Weekday::sat, Weekday::sun},
                     QTime(22, 0),
                     QTime(7, 0)};
}

QString note(bool any)
{
    if (!any)
        return u"Off: the system is armed and disarmed by hand only."_s;
    return u"Inside a period the system is armed; at each start and end it arms or disarms "
           u"itself. Arming or disarming by hand holds until the next start or end."_s;
}

} // namespace

ArmScheduleEditor::ArmScheduleEditor(QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
    , m_add(new TextButton(u"Add a period"_s, SBFont::text(buttonSize, SBFont::Weight::semibold),
                           SB::blue, this))
    , m_note(styledText(note(false), SBFont::text(noteSize), SB::muted, this, Wrap::yes))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(spacing);
    m_column->addWidget(m_add, 0, Qt::AlignLeading);
    m_note->setMaximumWidth(noteMaxWidth);
    m_column->addWidget(m_note);
    // showSchedule() hides the button once the schedule is full, so no limit is checked here.
    connect(m_add, &TextButton::clicked, this, [this] {
        QList<ArmPeriod> schedule = shown();
        schedule.append(nightly());
        showSchedule(schedule);
        Q_EMIT edited(schedule);
    });
}

QString ArmScheduleEditor::noteText() const
{
    return m_note->text();
}

QList<ArmPeriod> ArmScheduleEditor::shown() const
{
    QList<ArmPeriod> schedule;
    for (const ArmPeriodRow *row : m_rows)
        schedule.append(row->period());
    return schedule;
}

void ArmScheduleEditor::setRowCount(qsizetype count)
{
    while (m_rows.size() > count) {
        // Rows go from the end, whichever period was removed, and showSchedule() refills the rest.
        // Removing B from A, B, C drops the third row and shows C in the second. The row is hidden
        // as well, so that it takes no space until it is deleted.
        ArmPeriodRow *row = m_rows.takeLast();
        // Later, not now: the row going may hold the button whose click led here.
        row->hide();
        row->deleteLater();
    }
    while (m_rows.size() < count) {
        auto *row = new ArmPeriodRow(this);
        // setEditable() reaches the rows that exist when it is called; one made later takes the
        // stored state here.
        row->setEnabled(m_editable);
        // With two rows present the index is 2, which puts the third after them and above the
        // button and the note.
        m_column->insertWidget(int(m_rows.size()), row);
        m_rows.append(row);
        connect(row, &ArmPeriodRow::edited, this, [this] { Q_EMIT edited(shown()); });
        connect(row, &ArmPeriodRow::removeClicked, this, [this, row] {
            // The list is read before the rows change. It runs in step with m_rows, so the row's
            // index is also its period's index.
            QList<ArmPeriod> schedule = shown();
            schedule.removeAt(m_rows.indexOf(row));
            showSchedule(schedule);
            Q_EMIT edited(schedule);
        });
    }
}

void ArmScheduleEditor::showSchedule(const QList<ArmPeriod> &schedule)
{
    setRowCount(schedule.size());
    for (qsizetype i = 0; i < schedule.size(); ++i)
        m_rows[i]->showPeriod(schedule[i]);
    m_add->setHidden(schedule.size() >= ArmSchedule::mostPeriods);
    setTextIfChanged(m_note, note(!schedule.isEmpty()));
}

void ArmScheduleEditor::setEditable(bool editable)
{
    m_editable = editable;
    for (ArmPeriodRow *row : std::as_const(m_rows))
        row->setEnabled(editable);
    m_add->setEnabled(editable);
}
