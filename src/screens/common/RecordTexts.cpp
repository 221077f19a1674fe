/*
 * Composes each sentence afresh from the stored record, cutting names through TextBounds and
 * handing distance and battery use to the number helpers together with their Plausible limits.
 */
#include "screens/common/RecordTexts.h"

#include "design/LocaleFormat.h"
#include "model/AirTime.h"
#include "model/Duration.h"
#include "model/TextBounds.h"
#include "model/WholeNumber.h"

using namespace Qt::Literals::StringLiterals;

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
    return TextBounds::name(record.label) + u" \u00b7 "_s + truncatedPercentText(record.confidence)
           + u"% sure it's no one you know"_s;
}

QString seenBy(const MissionRecord &record)
{
    return TextBounds::name(record.cameraName) + u" camera"_s;
}

QString flight(const MissionRecord &record)
{
    // airSeconds() may have no value, and the sentence then begins with zero seconds instead of
    // failing, so the caller has to decide first whether the mission flew.
    return mmss(airSeconds(record).value_or(0)) + u" in the air \u00b7 up to "_s
           + truncatedText(record.maxDistanceFromPad, Plausible::distance)
           + u" m from the pad \u00b7 "_s + roundedText(record.batteryUsed, Plausible::percent)
           + u"% battery used"_s;
}

QString snapshotCaption(const MissionRecord &record)
{
    return TextBounds::name(record.cameraName) + u" camera snapshot"_s;
}

} // namespace RecordTexts
