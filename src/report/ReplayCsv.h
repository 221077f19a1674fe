#pragma once

#include "model/MissionRecord.h"

#include <QByteArray>

// The replay's samples as comma-separated values, for a spreadsheet: the header
// "time_s,drone_x,drone_y,visitor_x,visitor_y", then a row for each moment either path has a
// point at (seconds from the mission's start, to the millisecond, in order), its cells empty
// for a path without a point then. Positions are metres on the site plan.
namespace ReplayCsv {

QByteArray text(const MissionRecord &record);

} // namespace ReplayCsv
