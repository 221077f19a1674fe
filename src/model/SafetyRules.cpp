/*
 * Decides whether safety settings can be kept, and says why not by the wire name of the offending
 * member. The checks run in a fixed order (numbers, camera switches, snoozes, schedule) and stop
 * at the first failure, so one error is reported at a time. The numeric limits live in one table
 * that both rangeOf and problem read, which keeps the range shown and the range enforced the same.
 */
#include "model/SafetyRules.h"

#include "model/ArmSchedule.h"
#include "model/RecordFields.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>
#include <type_traits>

using namespace Qt::Literals::StringLiterals;

namespace {

struct NumberRule {
    double SafetySettings::*number;
    LimitRange range;
};

// The order decides which number is reported first: with flightHeight 5 and maxWindKmh 50, the
// flight height is. A number left out of this table would go unchecked.
constexpr std::array numberRules{
    NumberRule{&SafetySettings::flightHeight, {10, 30}},
    NumberRule{&SafetySettings::minimumHeight, {8, 20}},
    NumberRule{&SafetySettings::followDistance, {8, 30}},
    NumberRule{&SafetySettings::boundaryBuffer, {2, 15}},
    NumberRule{&SafetySettings::returnBattery, {20, 50}},
    NumberRule{&SafetySettings::maxWindKmh, {15, 38}},
    NumberRule{&SafetySettings::approvalSeconds, {30, 120}},
};

// The member's key on the wire, from the record's own field table.
template <typename Member>
std::string_view wireName(Member SafetySettings::*member)
{
    std::string_view name;
    std::apply(
        [&](const auto &...field) {
            // Pointers to members of different types cannot be compared, so `if constexpr` drops
            // those entries before the comparison is compiled.
            const auto match = [&](const auto &f) {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(f.member)>,
                                             Member SafetySettings::*>) {
                    if (f.member == member)
                        name = f.name.snake();
                }
            };
            (match(field), ...);
        },
        FieldsOf<SafetySettings>::fields);
    return name;
}

DecodeError at(std::string_view member, const QString &reason)
{
    return DecodeError{QString::fromLatin1(member.data(), qsizetype(member.size())), reason};
}

// As short as reads back exactly: 38, 37.5, 38.000001.
QString numberText(double value)
{
    // Six digits would turn 38.000001 into 38, and the error would read "38 is above the highest
    // allowed, 38".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

template <typename Value>
std::optional<DecodeError> unknownCamera(QMap<QString, Value> SafetySettings::*byCamera,
                                         const SafetySettings &settings,
                                         const QList<CameraInfo> &cameras)
{
    // Only the keys count: a switch set to off or a snooze already over is refused too when its
    // camera is unknown. QMap sorts its keys, so the first unknown id in that order is reported.
    for (const QString &id : (settings.*byCamera).keys()) {
        const bool known = std::any_of(cameras.begin(), cameras.end(),
                                       [&](const CameraInfo &camera) { return camera.id == id; });
        if (!known)
            return at(wireName(byCamera), u"the site has no camera \"%1\""_s.arg(id));
    }
    return std::nullopt;
}

std::optional<DecodeError> scheduleProblem(const QList<ArmPeriod> &schedule)
{
    const std::string_view member = wireName(&SafetySettings::armSchedule);
    if (schedule.size() > ArmSchedule::mostPeriods) {
        return at(member, u"%1 periods are more than the %2 allowed"_s.arg(schedule.size())
                              .arg(ArmSchedule::mostPeriods));
    }
    // The index counts from 0, so a second period without days is reported at "[1].days".
    for (qsizetype i = 0; i < schedule.size(); ++i) {
        if (schedule[i].days.isEmpty()) {
            return DecodeError{QString::fromLatin1(member.data(), qsizetype(member.size()))
                                   + u"[%1].days"_s.arg(i),
                               u"a period needs at least one day"_s};
        }
    }
    return std::nullopt;
}

} // namespace

namespace SafetyRules {

LimitRange rangeOf(double SafetySettings::*number)
{
    for (const NumberRule &rule : numberRules) {
        if (rule.number == number)
            return rule.range;
    }
    // A number without a rule gets the range 0 to 0.
    return {};
}

std::optional<DecodeError> problem(const SafetySettings &settings, const QList<CameraInfo> &cameras)
{
    for (const NumberRule &rule : numberRules) {
        const double value = settings.*rule.number;
        if (value > rule.range.highest) {
            return at(wireName(rule.number),
                      u"%1 is above the highest allowed, %2"_s.arg(numberText(value),
                                                                   numberText(rule.range.highest)));
        }
        // Written as a negation to catch NaN, which fails every ordered comparison: it passes the
        // test above, and `value < lowest` would let it through as well.
        if (!(value >= rule.range.lowest)) {
            return at(wireName(rule.number), u"%1 is below the lowest allowed, %2"_s.arg(
                                                 numberText(value), numberText(rule.range.lowest)));
        }
    }
    for (const auto switches : {&SafetySettings::alertUnknownFaces, &SafetySettings::alertPeople}) {
        if (std::optional<DecodeError> unknown = unknownCamera(switches, settings, cameras))
            return unknown;
    }
    // Separate from the loop above because this map holds times, not switches, and so its pointer
    // has another type.
    if (std::optional<DecodeError> unknown =
            unknownCamera(&SafetySettings::snoozedUntil, settings, cameras))
        return unknown;
    return scheduleProblem(settings.armSchedule);
}

} // namespace SafetyRules
