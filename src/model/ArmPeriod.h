#pragma once

#include "model/EnumCases.h"

#include <QList>
#include <QTime>

// The days of the week a period of the arming schedule can start on, Monday first as ISO 8601
// and QDate::dayOfWeek() count them. The raw value is the wire's word.
enum class Weekday { mon, tue, wed, thu, fri, sat, sun };

template <>
struct EnumCases<Weekday> {
    static constexpr std::array<EnumCase<Weekday>, 7> rows{{
        {Weekday::mon, u"mon"},
        {Weekday::tue, u"tue"},
        {Weekday::wed, u"wed"},
        {Weekday::thu, u"thu"},
        {Weekday::fri, u"fri"},
        {Weekday::sat, u"sat"},
        {Weekday::sun, u"sun"},
    }};
};

// 1 for Monday to 7 for Sunday, as QDate::dayOfWeek() says.
constexpr int dayNumber(Weekday day)
{
    return int(day) + 1;
}

// One period of the arming schedule: on each of `days` the system is armed from `from` until
// `to`, local time on the machine corvane runs on. A `to` at or before `from` falls on the next
// day (22:00 to 07:00 runs overnight; 07:00 to 07:00 is a whole day). Times are whole minutes.
struct ArmPeriod {
    QList<Weekday> days; // the days the period starts on
    QTime from{22, 0};
    QTime to{7, 0};

    friend bool operator==(const ArmPeriod &, const ArmPeriod &) = default;
};
