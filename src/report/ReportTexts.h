#pragma once

#include "model/MissionRecord.h"

#include <QString>

// The sentences of the incident report. The record's own lines read as in the history's detail.
namespace ReportTexts {

// "Thursday, December 17, 2026 at 10:47 PM", then " · demo" for a sample mission.
QString header(const MissionRecord &record);
// "Unknown person · 91% sure it's no one you know"
QString who(const MissionRecord &record);
// "Driveway camera"
QString seenBy(const MissionRecord &record);
// "2:05 in the air · up to 41 m from the pad · 13% battery used"
QString flight(const MissionRecord &record);
// "Driveway camera snapshot"
QString snapshotCaption(const MissionRecord &record);
// "10:49:01 PM · +2:01": the clock time `second` seconds into the mission, and how far in.
QString momentTime(const MissionRecord &record, double second);
// "Made with Corvane 1.0.0"
QString madeWith();
// "Page 1 of 2"
QString pageNumber(int page, int pageCount);

} // namespace ReportTexts
