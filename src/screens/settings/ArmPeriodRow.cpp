/*
 * Shows one period in seven day chips and two time fields and reads it back from the same widgets;
 * no separate copy of the period is kept. showPeriod() fills them with their signals blocked, so
 * that it does not set off edited(). That signal carries no data: a listener calls period() for
 * the new state. A click on the remove button is only announced, and the row stays until its owner
 * takes it away.
 */
#include "screens/settings/ArmPeriodRow.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/StyledText.h"
#include "design/components/TextButton.h"
#include "screens/settings/ControlStyle.h"
#include "screens/settings/DayChip.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QSignalBlocker>
#include <QTimeEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int chipSpacing = SBMetrics::space4;
constexpr int groupSpacing = SBMetrics::space12;
constexpr int timeSpacing = SBMetrics::space6;
constexpr qreal textSize = 13;
constexpr qreal buttonSize = 12.5;

// Qt counts from Monday as 1 to Sunday as 7, and Weekday is taken to start at 0: Monday becomes 0,
// Sunday 6.
Weekday weekdayOf(Qt::DayOfWeek day)
{
    return Weekday(int(day) - 1);
}

QTimeEdit *timeField(const QString &name, QWidget *parent)
{
    auto *field = new QTimeEdit(parent);
    // The locale's own short time, "22:00" or "10:00 PM".
    field->setDisplayFormat(QLocale().timeFormat(QLocale::ShortFormat));
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setAccessibleName(name);
    field->setFont(SBFont::text(textSize));
    ControlStyle::apply(field);
    return field;
}

} // namespace

ArmPeriodRow::ArmPeriodRow(QWidget *parent)
    : QWidget(parent)
    , m_from(timeField(u"From"_s, this))
    , m_to(timeField(u"To"_s, this))
    , m_remove(new TextButton(u"Remove"_s, SBFont::text(buttonSize, SBFont::Weight::semibold),
                              SB::blue, this))
{
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(groupSpacing);

    auto *days = new QHBoxLayout;
    days->setSpacing(chipSpacing);
    const QLocale locale;
    for (int i = 0; i < 7; ++i) {
        // Counts on from the locale's first day and wraps after Sunday. Where the week starts on
        // Sunday (7), i = 0 gives 6 % 7 + 1 = 7, and i = 1 gives 7 % 7 + 1 = 1, Monday.
        const auto day = Qt::DayOfWeek((int(locale.firstDayOfWeek()) - 1 + i) % 7 + 1);
        auto *chip = new DayChip(locale.dayName(day, QLocale::ShortFormat),
                                 locale.dayName(day, QLocale::LongFormat), this);
        // The map sorts by Weekday, so period() does not depend on the order in which the chips
        // stand.
        m_days.insert(weekdayOf(day), chip);
        days->addWidget(chip);
        // Relies on the chip having switched before the signal arrives: period() reads the chips,
        // so an empty list means the last one was just turned off. It is turned on again and no
        // edit is reported.
        connect(chip, &DayChip::clicked, this, [this, chip](bool on) {
            // A period starts on some day: the last one chosen stays chosen.
            if (!on && period().days.isEmpty()) {
                chip->setChecked(true);
                return;
            }
            Q_EMIT edited();
        });
    }
    line->addLayout(days);

    auto *times = new QHBoxLayout;
    times->setSpacing(timeSpacing);
    times->addWidget(m_from);
    times->addWidget(styledText(u"\u2013"_s, SBFont::text(textSize), SB::muted, this));
    times->addWidget(m_to);
    line->addLayout(times);
    line->addWidget(m_remove);
    line->addStretch(1);

    // timeChanged fires for setTime() as well as for typing, which is why showPeriod() blocks the
    // fields.
    for (QTimeEdit *field : {m_from, m_to})
        connect(field, &QTimeEdit::timeChanged, this, &ArmPeriodRow::edited);
    connect(m_remove, &TextButton::clicked, this, &ArmPeriodRow::removeClicked);
}

void ArmPeriodRow::showPeriod(const ArmPeriod &period)
{
    for (auto it = m_days.cbegin(); it != m_days.cend(); ++it) {
        const QSignalBlocker quiet(*it);
        it.value()->setChecked(period.days.contains(it.key()));
    }
    // A field keeps what is being typed in it until the model says otherwise.
    for (const auto &[field, time] : {std::pair{m_from, period.from}, std::pair{m_to, period.to}}) {
        if (field->time() != time) {
            const QSignalBlocker quiet(field);
            field->setTime(time);
        }
    }
}

ArmPeriod ArmPeriodRow::period() const
{
    ArmPeriod shown;
    for (auto it = m_days.cbegin(); it != m_days.cend(); ++it) {
        if (it.value()->isChecked())
            shown.days.append(it.key());
    }
    // Cuts off seconds that a shown period may have brought along: 22:00:30 is reported as 22:00.
    const auto minute = [](QTime time) { return QTime(time.hour(), time.minute()); };
    shown.from = minute(m_from->time());
    shown.to = minute(m_to->time());
    return shown;
}
