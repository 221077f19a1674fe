/*
 * Gives a mode's raw name and its label as views of string literals, empty for a value outside the
 * enumerators.
 */
#include "model/TrackingMode.h"

QStringView rawValue(TrackingMode mode)
{
    switch (mode) {
    case TrackingMode::own: return u"own";
    case TrackingMode::native: return u"native";
    }
    return {};
}

QStringView label(TrackingMode mode)
{
    switch (mode) {
    case TrackingMode::own: return u"Guided by this Mac";
    case TrackingMode::native: return u"DJI tracking hand-over";
    }
    return {};
}
