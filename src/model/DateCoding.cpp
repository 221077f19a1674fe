/*
 * Converts between date-time text and QDateTime by way of std::chrono's calendar types. Reading
 * moves one position through the text from helper to helper, and a helper that finds something
 * else ends the attempt with no value. Ranges are checked only after the whole text has been
 * consumed, and the offset is then taken off to reach UTC. Reading and writing share the same two
 * limits, so whatever parses can also be written.
 */
#include "model/DateCoding.h"

#include <chrono>

namespace {

using namespace std::chrono;

// The four-digit years: a moment outside them has no text of this form.
constexpr sys_days firstDay{year{1} / January / 1};
constexpr sys_days endDay{year{10000} / January / 1};

// Reads `count` decimal digits at `pos`, advancing it; -1 when they are not all digits.
int digits(std::string_view text, std::size_t &pos, int count)
{
    // Checked before any byte is read, so the loop needs no bounds test of its own.
    if (pos + std::size_t(count) > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + std::size_t(i)];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    // Moved only on success; a failed read leaves the position where it was.
    pos += std::size_t(count);
    return value;
}

// Steps over one character that is `a` or, when given, `b`; a `b` of 0 means there is no
// alternative. The position stays put on a mismatch, which lets a caller test for an optional
// part.
bool expect(std::string_view text, std::size_t &pos, char a, char b = 0)
{
    if (pos >= text.size() || (text[pos] != a && (b == 0 || text[pos] != b)))
        return false;
    ++pos;
    return true;
}

bool isDigit(std::string_view text, std::size_t pos)
{
    return pos < text.size() && text[pos] >= '0' && text[pos] <= '9';
}

// The milliseconds of a fraction after its point; digits past the third are read and dropped.
std::optional<int> fractionMs(std::string_view text, std::size_t &pos)
{
    if (!isDigit(text, pos))
        return std::nullopt;
    int ms = 0;
    // "1239" gives 100 + 20 + 3 and then nothing, as the scale has reached 0 by the fourth digit:
    // 123 ms, cut off and not rounded.
    for (int scale = 100; isDigit(text, pos); ++pos, scale /= 10)
        ms += scale * (text[pos] - '0');
    return ms;
}

// "Z", or "+hh:mm" / "-hh:mm", as seconds east of UTC.
std::optional<int> offsetSeconds(std::string_view text, std::size_t &pos)
{
    if (expect(text, pos, 'Z', 'z'))
        return 0;
    if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-'))
        return std::nullopt;
    const int sign = text[pos++] == '+' ? 1 : -1;
    const int h = digits(text, pos, 2);
    if (h < 0 || h > 23 || !expect(text, pos, ':'))
        return std::nullopt;
    const int m = digits(text, pos, 2);
    if (m < 0 || m > 59)
        return std::nullopt;
    return sign * (h * 3600 + m * 60);
}

// Writes exactly `width` digits, filled from the right with leading zeros: 7 in width 2 becomes
// "07". The value must not be negative, and digits beyond the width would be lost.
template <typename Int>
char *put(char *out, Int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

} // namespace

std::optional<QDateTime> parseInternetDateTime(std::string_view text, Fraction fraction)
{
    std::size_t pos = 0;
    const int y = digits(text, pos, 4);
    if (y < 0 || !expect(text, pos, '-'))
        return std::nullopt;
    const int mo = digits(text, pos, 2);
    if (mo < 0 || !expect(text, pos, '-'))
        return std::nullopt;
    const int d = digits(text, pos, 2);
    if (d < 0 || !expect(text, pos, 'T', 't'))
        return std::nullopt;
    const int h = digits(text, pos, 2);
    if (h < 0 || !expect(text, pos, ':'))
        return std::nullopt;
    const int mi = digits(text, pos, 2);
    if (mi < 0 || !expect(text, pos, ':'))
        return std::nullopt;
    const int s = digits(text, pos, 2);
    if (s < 0)
        return std::nullopt;
    int ms = 0;
    // Without a point the milliseconds stay 0. With one, at least one digit must follow, and a
    // caller that rejects fractions refuses the text here.
    if (expect(text, pos, '.')) {
        const std::optional<int> fractional =
            fraction == Fraction::accepted ? fractionMs(text, pos) : std::nullopt;
        if (!fractional)
            return std::nullopt;
        ms = *fractional;
    }
    const std::optional<int> offset = offsetSeconds(text, pos);
    // The offset is required, and nothing may follow it, not even a space.
    if (!offset || pos != text.size())
        return std::nullopt;

    const year_month_day date{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
    // digits() lets any two-digit number through, so month 13, 30 February and hour 24 are caught
    // here. A leap second written as 60 is refused as well.
    if (!date.ok() || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    // The text gives local time, so the offset is subtracted: 05:12 at +02:00 is 03:12 UTC.
    const sys_time<milliseconds> moment =
        sys_days{date} + hours{h} + minutes{mi} + seconds{s} - seconds{*offset} + milliseconds{ms};
    // An offset can carry the first or last day of the calendar past the four-digit years that
    // this text holds: such a moment would read once and never read back once written.
    if (moment < firstDay || moment >= endDay)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(moment.time_since_epoch().count(), Qt::UTC);
}

QDateTime wholeSecond(const QDateTime &time)
{
    if (!time.isValid())
        return time;
    const qint64 ms = time.toMSecsSinceEpoch();
    // Adding half a second and flooring sends halves later on both sides of 1970: 1500 ms becomes
    // 2000, and -1500 ms becomes -1000. Plain integer division would round towards zero for
    // negative times.
    const qint64 rounded = floor<seconds>(milliseconds{ms + 500}).count() * 1000;
    return time.addMSecs(rounded - ms);
}

char *writeInternetDateTime(char *out, const QDateTime &time, bool withMilliseconds)
{
    if (!time.isValid())
        return out;
    const sys_time<milliseconds> moment{milliseconds{time.toMSecsSinceEpoch()}};
    // Also keeps the year within the four digits put() has room for. Returning `out` unmoved tells
    // the caller that nothing was written.
    if (moment < firstDay || moment >= endDay)
        return out;
    // Flooring puts a moment before 1970 on its own day, so the time of day left over is never
    // negative.
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss clock{moment - day};
    out = put(out, int(date.year()), 4);
    *out++ = '-';
    out = put(out, unsigned(date.month()), 2);
    *out++ = '-';
    out = put(out, unsigned(date.day()), 2);
    *out++ = 'T';
    out = put(out, clock.hours().count(), 2);
    *out++ = ':';
    out = put(out, clock.minutes().count(), 2);
    *out++ = ':';
    out = put(out, clock.seconds().count(), 2);
    if (withMilliseconds) {
        *out++ = '.';
        out = put(out, clock.subseconds().count(), 3);
    }
    *out++ = 'Z';
    return out;
}
