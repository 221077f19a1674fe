#include "RecordTexts.h"

#include "Duration.h"
#include "LocaleFormat.h"
#include "WholeNumber.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Finer than any confidence is given, coarser than the error of multiplying it by 100.
constexpr double percentGrain = 1e-9;

// The fraction as a whole percentage, truncated. 0.58 × 100 comes out a hair under 58 in
// binary floating point, and a plain truncation would show 57.
QString truncatedPercent(double fraction)
{
    const double percent = fraction * 100;
    const double nearest = std::round(percent);
    const bool onAWhole =
        std::abs(percent - nearest) < percentGrain * std::max(1.0, std::abs(nearest));
    return truncatedText(onAWhole ? nearest : percent);
}

} // namespace

namespace RecordTexts {

QString eyebrow(const MissionRecord &record)
{
    QString text = LocaleFormat::fullDateShortTime(record.start);
    if (record.demo)
        text += u" \u00b7 demo"_s;
    return text;
}

QString who(const MissionRecord &record)
{
    return record.label + u" \u00b7 "_s + truncatedPercent(record.confidence)
           + u"% sure it's no one you know"_s;
}

QString seenBy(const MissionRecord &record)
{
    return record.cameraName + u" camera"_s;
}

QString flight(const MissionRecord &record)
{
    return mmss(record.start.msecsTo(record.end) / 1000.0) + u" in the air \u00b7 up to "_s
           + truncatedText(record.maxDistanceFromPad) + u" m from the pad \u00b7 "_s
           + roundedText(record.batteryUsed) + u"% battery used"_s;
}

QString snapshotCaption(const MissionRecord &record)
{
    return record.cameraName + u" camera snapshot"_s;
}

} // namespace RecordTexts
