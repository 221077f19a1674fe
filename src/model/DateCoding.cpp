#include "model/DateCoding.h"

namespace {

// Whole days from 1970-01-01 to a civil date, and back, in the proleptic Gregorian calendar
// (H. Hinnant's algorithms): going through QDate and QDateTime costs a microsecond a date,
// which a history of thousands of notices feels.
constexpr qint64 daysFromCivil(qint64 year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(qint64 days, qint64 &year, int &month, int &day)
{
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

bool leap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysIn(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : days[month - 1];
}

constexpr qint64 msPerDay = 86'400'000;
// The first and the last millisecond that four-digit years hold.
constexpr qint64 firstMs = daysFromCivil(1, 1, 1) * msPerDay;
constexpr qint64 endMs = daysFromCivil(10000, 1, 1) * msPerDay;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b < 0 ? 1 : 0);
}

char16_t unit(QStringView text, qsizetype i)
{
    return text[i].unicode();
}

char16_t unit(QByteArrayView text, qsizetype i)
{
    return uchar(text[i]);
}

// Reads `count` decimal digits at `pos`, advancing it; -1 when they are not all digits.
template <typename Text>
int digits(const Text &text, qsizetype &pos, int count)
{
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = unit(text, pos + i);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    pos += count;
    return value;
}

template <typename Text>
bool expect(const Text &text, qsizetype &pos, char16_t a, char16_t b = 0)
{
    if (pos >= text.size())
        return false;
    const char16_t c = unit(text, pos);
    if (c != a && (b == 0 || c != b))
        return false;
    ++pos;
    return true;
}

template <typename Text>
std::optional<QDateTime> parse(const Text &text, Fraction fraction)
{
    qsizetype pos = 0;
    const int year = digits(text, pos, 4);
    if (year < 0 || !expect(text, pos, u'-'))
        return std::nullopt;
    const int month = digits(text, pos, 2);
    if (month < 0 || !expect(text, pos, u'-'))
        return std::nullopt;
    const int day = digits(text, pos, 2);
    if (day < 0 || !expect(text, pos, u'T', u't'))
        return std::nullopt;
    const int hour = digits(text, pos, 2);
    if (hour < 0 || !expect(text, pos, u':'))
        return std::nullopt;
    const int minute = digits(text, pos, 2);
    if (minute < 0 || !expect(text, pos, u':'))
        return std::nullopt;
    const int second = digits(text, pos, 2);
    if (second < 0)
        return std::nullopt;

    int millis = 0;
    if (pos < text.size() && unit(text, pos) == u'.') {
        if (fraction == Fraction::rejected)
            return std::nullopt;
        ++pos;
        int scale = 100;
        qsizetype count = 0;
        while (pos < text.size() && unit(text, pos) >= u'0' && unit(text, pos) <= u'9') {
            millis += scale * (unit(text, pos) - u'0');
            scale /= 10;
            ++pos;
            ++count;
        }
        if (count == 0)
            return std::nullopt;
    }

    int offsetSeconds = 0;
    if (!expect(text, pos, u'Z', u'z')) {
        if (pos >= text.size() || (unit(text, pos) != u'+' && unit(text, pos) != u'-'))
            return std::nullopt;
        const int sign = unit(text, pos) == u'+' ? 1 : -1;
        ++pos;
        const int offsetHours = digits(text, pos, 2);
        if (offsetHours < 0 || offsetHours > 23 || !expect(text, pos, u':'))
            return std::nullopt;
        const int offsetMinutes = digits(text, pos, 2);
        if (offsetMinutes < 0 || offsetMinutes > 59)
            return std::nullopt;
        offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
    }
    if (pos != text.size())
        return std::nullopt;

    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysIn(year, month) || hour > 23
        || minute > 59 || second > 59)
        return std::nullopt;
    const qint64 ms = daysFromCivil(year, month, day) * msPerDay
                      + ((hour * 60 + minute) * 60 + second - offsetSeconds) * qint64(1000)
                      + millis;
    // An offset can carry the first or last day of the calendar past the four-digit years that
    // this text holds: such a moment would read once and never read back once written.
    if (ms < firstMs || ms >= endMs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

void put(char *&out, qint64 value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    out += width;
}

QString format(const QDateTime &time, bool milliseconds)
{
    char text[32];
    return QString::fromLatin1(text, writeInternetDateTime(text, time, milliseconds) - text);
}

} // namespace

std::optional<QDateTime> parseInternetDateTime(QStringView text, Fraction fraction)
{
    return parse(text, fraction);
}

std::optional<QDateTime> parseInternetDateTime(QByteArrayView utf8, Fraction fraction)
{
    return parse(utf8, fraction);
}

QString formatWholeSeconds(const QDateTime &time)
{
    return format(time, false);
}

QString formatMilliseconds(const QDateTime &time)
{
    return format(time, true);
}

char *writeInternetDateTime(char *out, const QDateTime &time, bool milliseconds)
{
    if (!time.isValid())
        return out;
    const qint64 ms = time.toMSecsSinceEpoch();
    if (ms < firstMs || ms >= endMs)
        return out;
    const qint64 days = floorDiv(ms, msPerDay);
    const qint64 ofDay = ms - days * msPerDay;
    qint64 year = 0;
    int month = 0;
    int day = 0;
    civilFromDays(days, year, month, day);
    put(out, year, 4);
    *out++ = '-';
    put(out, month, 2);
    *out++ = '-';
    put(out, day, 2);
    *out++ = 'T';
    put(out, ofDay / 3'600'000, 2);
    *out++ = ':';
    put(out, ofDay / 60'000 % 60, 2);
    *out++ = ':';
    put(out, ofDay / 1000 % 60, 2);
    if (milliseconds) {
        *out++ = '.';
        put(out, ofDay % 1000, 3);
    }
    *out++ = 'Z';
    return out;
}
