#include "DateCoding.h"

#include <QTimeZone>

namespace {

// Reads `count` decimal digits at `pos`, advancing it; -1 when they are not all digits.
int digits(QStringView text, qsizetype &pos, int count)
{
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[pos + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    pos += count;
    return value;
}

bool expect(QStringView text, qsizetype &pos, char16_t a, char16_t b = 0)
{
    if (pos >= text.size())
        return false;
    const char16_t c = text[pos].unicode();
    if (c != a && (b == 0 || c != b))
        return false;
    ++pos;
    return true;
}

} // namespace

std::optional<QDateTime> parseInternetDateTime(QStringView text, Fraction fraction)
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
    if (pos < text.size() && text[pos] == u'.') {
        if (fraction == Fraction::rejected)
            return std::nullopt;
        ++pos;
        int scale = 100;
        qsizetype count = 0;
        while (pos < text.size() && text[pos].isDigit() && text[pos].unicode() < 128) {
            millis += scale * (text[pos].unicode() - u'0');
            scale /= 10;
            ++pos;
            ++count;
        }
        if (count == 0)
            return std::nullopt;
    }

    int offsetSeconds = 0;
    if (!expect(text, pos, u'Z', u'z')) {
        if (pos >= text.size() || (text[pos] != u'+' && text[pos] != u'-'))
            return std::nullopt;
        const int sign = text[pos] == u'+' ? 1 : -1;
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

    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millis);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime utc = QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
    // An offset can carry the first or last day of the calendar past the four-digit years that
    // this text holds: such a moment would read once and never read back once written.
    if (utc.date().year() < 1 || utc.date().year() > 9999)
        return std::nullopt;
    return utc;
}

QString formatWholeSeconds(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODate);
}

QString formatMilliseconds(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}
