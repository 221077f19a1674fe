#pragma once

#include "model/MissionRecord.h"

#include <QString>

// The sentences of a mission's record, from the record as stored: the history's detail and the
// incident report read the same. A label or a camera's name is cut to TextBounds::nameLength.
namespace RecordTexts {

// "Monday, June 10, 2024 at 10:47 PM", then " · demo" for a sample mission.
QString eyebrow(const MissionRecord &record);
// "Unknown person · 91% sure it's no one you know"
QString who(const MissionRecord &record);
// "Driveway camera"
QString seenBy(const MissionRecord &record);
// "1:06 in the air · up to 41 m from the pad · 13% battery used", the air time from the take-off
// to the landing; for a mission that flew.
QString flight(const MissionRecord &record);
// "Driveway camera snapshot"
QString snapshotCaption(const MissionRecord &record);

} // namespace RecordTexts
