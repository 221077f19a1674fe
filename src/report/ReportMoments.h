#pragma once

#include "model/LiveState.h"
#include "model/MissionRecord.h"
#include "model/ReplayTiming.h"

#include <QString>

#include <array>

// The four moments of a mission the report shows side by side: when the visitor was spotted;
// when the drone took off, or, when it never did, when the alert ended; when the visitor came
// closest (to the drone in flight, otherwise to the camera that spotted them); and when the
// visitor left the grounds, or else when the mission ended.
struct ReportMoment {
    QString title;
    double second = 0; // from the mission's start

    friend bool operator==(const ReportMoment &, const ReportMoment &) = default;
};

namespace ReportMoments {

std::array<ReportMoment, 4> of(const MissionRecord &record, const ReplayTiming &timing,
                               const Site &site);

} // namespace ReportMoments
