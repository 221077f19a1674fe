#pragma once

#include "model/LiveState.h"
#include "model/MissionRecord.h"
#include "model/ReplayTiming.h"

#include <QList>
#include <QString>

// The moments of a mission the report shows side by side, in the order they came. A flight has
// four: when the visitor was spotted, when the drone took off, when the visitor came closest to
// it, and when the visitor left the grounds or else when the mission ended. An alert that never
// flew has three or four: spotted, closest to the camera that spotted them, when the visitor
// left if that came before the end, and when the alert ended.
struct ReportMoment {
    QString title;
    double second = 0; // from the mission's start

    friend bool operator==(const ReportMoment &, const ReportMoment &) = default;
};

namespace ReportMoments {

QList<ReportMoment> of(const MissionRecord &record, const ReplayTiming &timing, const Site &site);

} // namespace ReportMoments
