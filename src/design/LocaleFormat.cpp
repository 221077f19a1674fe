/*
 * Turns a moment into text by passing its milliseconds to an ICU formatter and copying the UTF-16
 * result into a QString. Each public function holds its formatter in static locals, beside the
 * name of the locale it was made for, and cached() rebuilds it once userLocale() gives another
 * name. Those statics are used without a lock, so calls must not overlap across threads.
 * relative() goes another way: largestDifference() picks one unit and a count, and ICU only puts
 * them into words.
 */
#include "design/LocaleFormat.h"

#include <QLocale>

#include <memory>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>

namespace {

icu::Locale userLocale()
{
    const QLocale system;
    // The "C" locale has no wording of its own: ICU would fall back to its POSIX root.
    if (system.language() == QLocale::C)
        return icu::Locale("en", "US");
    return icu::Locale(system.name().toLatin1().constData());
}

// The length is passed along because ICU's buffer need not end in a null. QString copies the
// characters, so the result outlives `text`.
QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

UDate toIcu(const QDateTime &moment)
{
    return static_cast<UDate>(moment.toMSecsSinceEpoch());
}

// Formatters are costly to make; each is made once per locale and kept.
template <typename Formatter, typename Make>
Formatter *cached(std::unique_ptr<Formatter> &slot, std::string &slotLocale, Make make)
{
    const icu::Locale locale = userLocale();
    if (!slot || slotLocale != locale.getName()) {
        slot.reset(make(locale));
        slotLocale = locale.getName();
    }
    return slot.get();
}

QString format(icu::DateFormat *formatter, const QDateTime &moment)
{
    // Without a formatter the text is Qt's full date and time, whichever fields the caller wanted.
    if (!formatter)
        return moment.toLocalTime().toString(Qt::TextDate);
    icu::UnicodeString text;
    formatter->format(toIcu(moment), text);
    return fromIcu(text);
}

// A formatter for the locale's own pattern of these fields (a skeleton such as "jmm").
icu::DateFormat *skeletonFormatter(const icu::Locale &locale, const char16_t *skeleton)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return nullptr;
    // The skeleton names only the fields; their order and punctuation come from the locale. "j"
    // stands for its preferred hour cycle, so "jmm" becomes "h:mm a" for en_US and "HH:mm" for
    // de_DE.
    const icu::UnicodeString pattern = generator->getBestPattern(skeleton, status);
    auto *formatter = new icu::SimpleDateFormat(pattern, locale, status);
    // ICU calls do nothing once `status` holds a failure, so this one check covers the pattern as
    // well.
    if (U_FAILURE(status)) {
        delete formatter;
        return nullptr;
    }
    return formatter;
}

// The count is never negative here; relative() adds the sign.
struct Difference {
    qint64 count = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
};

// The largest calendar unit in which the two moments differ, counted as a calendar would
// (years, months, weeks, days, then hours, minutes, seconds of local time).
Difference largestDifference(QDateTime from, QDateTime to)
{
    // `from` must not be later than `to`; relative() orders them. Local time makes day and month
    // boundaries the user's own.
    from = from.toLocalTime();
    to = to.toLocalTime();
    int years = to.date().year() - from.date().year();
    // Subtracting years counts New Years passed, not full years: 20 Dec 2023 to 10 Jan 2024 gives
    // 1, but 20 Dec 2024 is past `to`, so it drops to 0.
    if (from.addYears(years) > to)
        --years;
    QDateTime cursor = from.addYears(years);
    if (years > 0)
        return {years, UDAT_REL_UNIT_YEAR};

    int months =
        (to.date().year() - cursor.date().year()) * 12 + to.date().month() - cursor.date().month();
    // The same dates give 12 + 1 - 12 = 1 month, taken back to 0 because 20 Jan is past `to`; the
    // 21 days left then become 3 weeks.
    if (cursor.addMonths(months) > to)
        --months;
    cursor = cursor.addMonths(months);
    if (months > 0)
        return {months, UDAT_REL_UNIT_MONTH};

    qint64 days = cursor.date().daysTo(to.date());
    // daysTo() ignores the time of day: Monday 23:00 to Tuesday 01:00 counts 1, taken back to 0 so
    // that the answer is 2 hours.
    if (cursor.addDays(days) > to)
        --days;
    cursor = cursor.addDays(days);
    if (days >= 7)
        return {days / 7, UDAT_REL_UNIT_WEEK};
    if (days > 0)
        return {days, UDAT_REL_UNIT_DAY};

    const qint64 seconds = cursor.secsTo(to);
    // Divisions round down, so 7199 seconds are 1 hour. Equal moments end as 0 seconds.
    if (seconds >= 3600)
        return {seconds / 3600, UDAT_REL_UNIT_HOUR};
    if (seconds >= 60)
        return {seconds / 60, UDAT_REL_UNIT_MINUTE};
    return {seconds, UDAT_REL_UNIT_SECOND};
}

} // namespace

namespace LocaleFormat {

QString weekdayDayMonth(const QDateTime &moment)
{
    static std::unique_ptr<icu::DateFormat> slot;
    static std::string slotLocale;
    return format(cached(slot, slotLocale,
                         [](const icu::Locale &locale) -> icu::DateFormat * {
                             UErrorCode status = U_ZERO_ERROR;
                             std::unique_ptr<icu::DateTimePatternGenerator> generator(
                                 icu::DateTimePatternGenerator::createInstance(locale, status));
                             if (U_FAILURE(status))
                                 return nullptr;
                             const icu::UnicodeString pattern =
                                 generator->getBestPattern(u"EEEEdMMMM", status);
                             auto *formatter = new icu::SimpleDateFormat(pattern, locale, status);
                             if (U_FAILURE(status)) {
                                 delete formatter;
                                 return nullptr;
                             }
                             return formatter;
                         }),
                  moment);
}

QString fullDateShortTime(const QDateTime &moment)
{
    static std::unique_ptr<icu::DateFormat> slot;
    static std::string slotLocale;
    return format(cached(slot, slotLocale,
                         [](const icu::Locale &locale) {
                             return icu::DateFormat::createDateTimeInstance(
                                 icu::DateFormat::kFull, icu::DateFormat::kShort, locale);
                         }),
                  moment);
}

QString shortTime(const QDateTime &moment)
{
    static std::unique_ptr<icu::DateFormat> slot;
    static std::string slotLocale;
    return format(cached(slot, slotLocale,
                         [](const icu::Locale &locale) {
                             return icu::DateFormat::createTimeInstance(icu::DateFormat::kShort,
                                                                        locale);
                         }),
                  moment);
}

QString timeWithSeconds(const QDateTime &moment)
{
    static std::unique_ptr<icu::DateFormat> slot;
    static std::string slotLocale;
    return format(cached(slot, slotLocale,
                         [](const icu::Locale &locale) {
                             // The medium style adds seconds to the short one without the time
                             // zone that the long style brings.
                             return icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium,
                                                                        locale);
                         }),
                  moment);
}

QString timeAhead(const QDateTime &moment, const QDateTime &now)
{
    constexpr qint64 dayMs = 24 * 60 * 60 * 1000;
    // From 24 hours on, a bare time could be mistaken for today's. At Monday 09:00, Tuesday 08:59
    // shows the time alone and Tuesday 09:00 gains its weekday. A moment already past gives a
    // negative span and also shows the time alone.
    if (now.msecsTo(moment) < dayMs)
        return shortTime(moment);
    static std::unique_ptr<icu::DateFormat> slot;
    static std::string slotLocale;
    return format(
        cached(slot, slotLocale,
               [](const icu::Locale &locale) { return skeletonFormatter(locale, u"EEEjmm"); }),
        moment);
}

QString relative(const QDateTime &moment, const QDateTime &now)
{
    static std::unique_ptr<icu::RelativeDateTimeFormatter> slot;
    static std::string slotLocale;
    icu::RelativeDateTimeFormatter *formatter =
        cached(slot, slotLocale, [](const icu::Locale &locale) -> icu::RelativeDateTimeFormatter * {
            UErrorCode status = U_ZERO_ERROR;
            auto *made = new icu::RelativeDateTimeFormatter(locale, nullptr, UDAT_STYLE_LONG,
                                                            UDISPCTX_CAPITALIZATION_NONE, status);
            if (U_FAILURE(status)) {
                delete made;
                return nullptr;
            }
            return made;
        });
    const bool past = moment < now;
    const Difference d = past ? largestDifference(moment, now) : largestDifference(now, moment);
    if (!formatter)
        return QString::number(past ? -d.count : d.count);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text;
    // The sign sets the direction: -2 days reads "2 days ago", 2 days "in 2 days".
    formatter->format(static_cast<double>(past ? -d.count : d.count), d.unit, text, status);
    return U_FAILURE(status) ? QString() : fromIcu(text);
}

} // namespace LocaleFormat
