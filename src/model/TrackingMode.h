#pragma once

#include "model/EnumCases.h"

#include <array>

// Who keeps the drone on the visitor.
enum class TrackingMode { own, native };

template <>
struct EnumCases<TrackingMode> {
    static constexpr std::array values{TrackingMode::own, TrackingMode::native};
};

QStringView rawValue(TrackingMode mode);
QStringView label(TrackingMode mode);
