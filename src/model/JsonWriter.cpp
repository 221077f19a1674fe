#include "model/JsonWriter.h"

#include "model/DateCoding.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr char hexDigits[] = "0123456789abcdef";
// The longest text of a double, a date-time with milliseconds, a UUID.
constexpr qsizetype numberRoom = 32;
constexpr qsizetype dateRoom = 26;
constexpr qsizetype uuidRoom = 38;
// Below this every whole number fits in 64 bits, however it is written.
constexpr double largestPlain = 1e18;

char *hex(char *out, quint64 value, int digits)
{
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        *out++ = hexDigits[(value >> shift) & 0xF];
    return out;
}

} // namespace

QByteArray JsonWriter::take()
{
    m_out.resize(m_size);
    m_data = nullptr;
    m_size = 0;
    return std::move(m_out);
}

void JsonWriter::grow(qsizetype needed)
{
    m_out.resize(std::max(needed, 2 * m_out.size() + 256));
    m_data = m_out.data();
}

void JsonWriter::key(std::string_view name)
{
    char *out = beginValue(qsizetype(name.size()) + 3);
    *out++ = '"';
    std::memcpy(out, name.data(), name.size());
    out += name.size();
    *out++ = '"';
    *out++ = ':';
    wrote(out);
    m_needComma = false;
}

void JsonWriter::rawKey(QStringView key)
{
    char *out = beginValue(6 * key.size() + 3);
    out = string(out, key);
    *out++ = ':';
    wrote(out);
    m_needComma = false;
}

void JsonWriter::value(bool b)
{
    char *out = beginValue(5);
    if (b) {
        std::memcpy(out, "true", 4);
        wrote(out + 4);
    } else {
        std::memcpy(out, "false", 5);
        wrote(out + 5);
    }
}

void JsonWriter::value(double d)
{
    char *out = beginValue(numberRoom);
    if (!std::isfinite(d)) {
        std::memcpy(out, "null", 4);
        wrote(out + 4);
        return;
    }
    // Without an exponent, the shortest form of a large number can be a run of digits past what
    // 64 bits hold, which readers refuse as a whole number too large (simdjson does).
    wrote(std::abs(d) < largestPlain
              ? std::to_chars(out, out + numberRoom, d).ptr
              : std::to_chars(out, out + numberRoom, d, std::chars_format::scientific).ptr);
}

void JsonWriter::value(qint64 n)
{
    char *out = beginValue(numberRoom);
    wrote(std::to_chars(out, out + numberRoom, n).ptr);
}

void JsonWriter::value(QStringView text)
{
    wrote(string(beginValue(6 * text.size() + 2), text));
}

void JsonWriter::value(const QDateTime &time)
{
    char *out = beginValue(dateRoom);
    *out++ = '"';
    out = writeInternetDateTime(out, time, m_form == JsonForm::wire);
    *out++ = '"';
    wrote(out);
}

void JsonWriter::value(const QUuid &id)
{
    char *out = beginValue(uuidRoom);
    *out++ = '"';
    out = hex(out, id.data1, 8);
    *out++ = '-';
    out = hex(out, id.data2, 4);
    *out++ = '-';
    out = hex(out, id.data3, 4);
    *out++ = '-';
    out = hex(out, quint64(id.data4[0]) << 8 | id.data4[1], 4);
    *out++ = '-';
    for (int i = 2; i < 8; ++i)
        out = hex(out, id.data4[i], 2);
    *out++ = '"';
    wrote(out);
}

// UTF-8 with the JSON escapes. U+FEFF at the start is written as an escape, since readers of
// UTF-8 (QString::fromUtf8 among them) drop it there as a byte-order mark. A lone surrogate has
// no UTF-8 form and strict JSON refuses it even escaped: it is written as U+FFFD, the
// replacement character, so that the document stays readable. Needs room for 6 bytes a unit
// and the quotes.
char *JsonWriter::string(char *out, QStringView text)
{
    *out++ = '"';
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    if (p < end && *p == 0xFEFF) {
        std::memcpy(out, "\\ufeff", 6);
        out += 6;
        ++p;
    }
    while (p < end) {
        const char16_t c = *p++;
        if (c >= 0x20 && c < 0x80) {
            if (c == '"' || c == '\\')
                *out++ = '\\';
            *out++ = char(c);
        } else if (c < 0x20) {
            *out++ = '\\';
            switch (c) {
            case '\b': *out++ = 'b'; break;
            case '\f': *out++ = 'f'; break;
            case '\n': *out++ = 'n'; break;
            case '\r': *out++ = 'r'; break;
            case '\t': *out++ = 't'; break;
            default: *out++ = 'u'; out = hex(out, c, 4);
            }
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
            const char32_t u = QChar::surrogateToUcs4(c, *p++);
            *out++ = char(0xF0 | (u >> 18));
            *out++ = char(0x80 | ((u >> 12) & 0x3F));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            std::memcpy(out, "\xEF\xBF\xBD", 3);
            out += 3;
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    *out++ = '"';
    return out;
}
