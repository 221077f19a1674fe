#pragma once

#include "model/EnumCases.h"

#include <QDateTime>
#include <QTimeZone>

// How long a camera can be snoozed for: what the camera cards offer and the desktop alert's
// "Snooze camera 1 h".
enum class SnoozeLength { halfHour, hour, fourHours, untilMorning };

template <>
struct EnumCases<SnoozeLength> {
    static constexpr std::array<LabelledCase<SnoozeLength>, 4> rows{{
        {SnoozeLength::halfHour, u"30m", u"30 min"},
        {SnoozeLength::hour, u"1h", u"1 h"},
        {SnoozeLength::fourHours, u"4h", u"4 h"},
        {SnoozeLength::untilMorning, u"morning", u"Until tomorrow 07:00"},
    }};
};

constexpr QStringView label(SnoozeLength length)
{
    return caseRow(length).label;
}

// When a snooze of this length chosen at `now` ends, on the local clock of `zone`, in whole
// minutes so that "Snoozed until 21:30" is exact. Until the small hours are over "tomorrow
// 07:00" is the coming morning: at 01:00 nobody means the morning after.
QDateTime snoozeEnd(SnoozeLength length, const QDateTime &now, const QTimeZone &zone);
