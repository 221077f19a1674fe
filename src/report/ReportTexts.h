#pragma once

#include "model/LiveState.h"
#include "model/MissionRecord.h"

#include <QString>
#include <QStringList>

// The sentences of the incident report that the history's detail does not have; the record's own
// lines are RecordTexts'.
namespace ReportTexts {

// "Incident report"
QString title();
// "Home · Monday, June 10, 2024 at 9:04 PM GMT", then " · demo" for a sample mission.
QString siteAndDate(const MissionRecord &record, const Site &site);
// "Simulated in demo mode — not a real incident", on every page of a mission the simulator
// played.
QString simulatedMark();
// "9:04:12 PM GMT": the time of day with its seconds and the local time zone, since a report
// may be read where the clocks show another hour.
QString clockTime(const QDateTime &time);
// "10:49:01 PM GMT · +2:01": the clock time `second` seconds into the mission, and how far in.
QString momentTime(const MissionRecord &record, double second);
// What the flight's record noted of it, each line when the record has it (older ones do not):
// "At launch: Gusty — 27 of your 30 km/h limit", "Smallest margin for the way home: 0:41".
QStringList flightNotes(const MissionRecord &record);
// "Made with Corvane 1.0.0"
QString madeWith();
// "Page 1 of 2"
QString pageNumber(int page, int pageCount);

} // namespace ReportTexts
