/*
 * Ties each tracking mode to its raw name and label in one compile-time table, from which label()
 * takes its text by way of caseRow().
 */
#pragma once

#include "model/EnumCases.h"

// Who keeps the drone on the visitor.
enum class TrackingMode { own, native };

template <>
struct EnumCases<TrackingMode> {
    static constexpr std::array<LabelledCase<TrackingMode>, 2> rows{{
        {TrackingMode::own, u"own", u"Guided by this computer"},
        {TrackingMode::native, u"native", u"DJI tracking hand-over"},
    }};
};

constexpr QStringView label(TrackingMode mode)
{
    return caseRow(mode).label;
}
