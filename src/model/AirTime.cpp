/*
 * Measures a flight from the first notice whose text matches the take-off notice exactly, or else
 * from the record's start, to the record's end.
 */
#include "model/AirTime.h"

#include "model/Outcome.h"

#include <algorithm>

std::optional<double> airSeconds(const MissionRecord &record)
{
    if (!flew(record.outcome))
        return std::nullopt;
    QDateTime takeOff = record.start;
    for (const Notice &notice : record.notices) {
        if (notice.text == takeOffNotice) {
            takeOff = notice.time;
            break;
        }
    }
    return std::max(0.0, takeOff.msecsTo(record.end) / 1000.0);
}
