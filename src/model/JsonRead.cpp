/*
 * Turns parsed JSON elements into the model's values, with an overload of read for each type it
 * handles. A reader stores the value and returns true, or records a path and a reason in the
 * shared Reading and returns false, which is handed up so that decoding stops there. The form held
 * by the Reading settles whether dates may carry fractions, and the form given to the key lookup
 * settles which spellings match. Points are tried against their usual written shape before the
 * general field reader gets them.
 */
#include "model/JsonRead.h"

#include "model/DateCoding.h"
#include "model/KeyCase.h"
#include "model/RecordFields.h"
#include "model/TextBounds.h"

#include <QStringDecoder>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace JsonRead {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// The value of each byte as a hexadecimal digit of either case, -1 for any other byte.
constexpr std::array<qint8, 256> hexValues = [] {
    std::array<qint8, 256> values{};
    for (int c = 0; c < 256; ++c) {
        values[std::size_t(c)] = c >= '0' && c <= '9'   ? qint8(c - '0')
                                 : c >= 'a' && c <= 'f' ? qint8(c - 'a' + 10)
                                 : c >= 'A' && c <= 'F' ? qint8(c - 'A' + 10)
                                                        : qint8(-1);
    }
    return values;
}();

// Appends the hexadecimal digits of `digits` to `value`; false when one is not a digit.
bool appendHex(std::string_view digits, quint64 &value)
{
    // -1 has every bit set, so one bad digit makes `seen` negative for good, while values 0 to 15
    // never do. That allows a single test after the loop; `value` means nothing when it fails.
    int seen = 0;
    for (const char c : digits) {
        const int digit = hexValues[uchar(c)];
        seen |= digit;
        value = value << 4 | quint64(digit & 0xF);
    }
    return seen >= 0;
}

// Only the plain 8-4-4-4-12 form, hexadecimal digits in either case, as QUuid reads it (which
// would also take braces); read straight from the bytes, as every notice has one.
std::optional<QUuid> plainUuid(std::string_view text)
{
    // The length is tested first, which makes the fixed positions below valid to index.
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-'
        || text[23] != '-') {
        return std::nullopt;
    }
    // Each half takes 16 digits: 8 + 4 + 4 fill `high`, 4 + 12 fill `low`. The groups must be
    // appended in text order, since each digit shifts the earlier ones up.
    quint64 high = 0;
    quint64 low = 0;
    if (!appendHex(text.substr(0, 8), high) || !appendHex(text.substr(9, 4), high)
        || !appendHex(text.substr(14, 4), high) || !appendHex(text.substr(19, 4), low)
        || !appendHex(text.substr(24, 12), low)) {
        return std::nullopt;
    }
    // Counts from the most significant end: byte(0) shifts by 56 bits, byte(7) by none.
    const auto byte = [&](int index) { return uchar(low >> (8 * (7 - index))); };
    return QUuid(uint(high >> 32), ushort(high >> 16), ushort(high), byte(0), byte(1), byte(2),
                 byte(3), byte(4), byte(5), byte(6), byte(7));
}

// Points are most of what a history holds. One written as the writers write it, {"x":…,"y":…}
// with two numbers, is taken here at once; any other form goes through its field table, which
// reads it alike and words its faults.
bool takeWrittenPoint(Element v, P &out)
{
    simdjson::dom::object object;
    // simdjson's get() returns an error code, so a true condition means failure, here and in the
    // readers below.
    if (v.get_object().get(object) || object.size() != 2)
        return false;
    const auto named = [](const simdjson::dom::object::iterator &member, char name) {
        return member.key_length() == 1 && *member.key_c_str() == name;
    };
    simdjson::dom::object::iterator member = object.begin();
    // Filled apart from `out`, so a point given up halfway leaves the caller's value untouched for
    // the field reader.
    P point;
    // x has to come first; {"y":1,"x":2} is left to the field table. Whole numbers are taken too,
    // as get_double converts them.
    if (!named(member, 'x') || member.value().get_double().get(point.x))
        return false;
    ++member;
    if (!named(member, 'y') || member.value().get_double().get(point.y))
        return false;
    out = point;
    return true;
}

} // namespace

// Builds the text from the root down by recursion, the root itself being empty. An index joins
// without a dot and the first key has none before it, which gives "drone.trail[3].x".
QString Path::text() const
{
    if (!parent)
        return {};
    const QString head = parent->text();
    if (index >= 0)
        return head + u'[' + QString::number(index) + u']';
    const QString name = QString::fromLatin1(key.data(), qsizetype(key.size()));
    return head.isEmpty() ? name : head + u'.' + name;
}

// The result is always false, so a reader can report and return in one statement. The path becomes
// text only here, which spares successful reads that work.
bool Reading::fail(const Path &path, const QString &reason)
{
    m_error = DecodeError{path.text(), reason};
    return false;
}

QString text(std::string_view utf8)
{
    const QByteArrayView bytes(utf8.data(), qsizetype(utf8.size()));
    // QString::fromUtf8 drops a byte-order mark at the start, which in a JSON string is text.
    if (!utf8.starts_with(byteOrderMark))
        return QString::fromUtf8(bytes);
    return QStringDecoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom)(bytes);
}

// Whether the UTF-8 text equals `raw`, without building a QString for it.
bool spells(std::string_view utf8, QStringView raw)
{
    // Text with a character past ASCII takes more bytes in UTF-8 than units in UTF-16.
    if (utf8.size() != std::size_t(raw.size())) {
        // Fewer bytes than units can never match, as each unit needs at least one byte. More bytes
        // can: "é" is two bytes and one unit.
        return utf8.size() > std::size_t(raw.size())
               && QAnyStringView::equal(QUtf8StringView(utf8.data(), qsizetype(utf8.size())), raw);
    }
    // With equal sizes only pure ASCII can match, so bytes and units are compared one to one and a
    // unit of 0x80 or more settles it as different.
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char16_t unit = raw[qsizetype(i)].unicode();
        if (unit >= 0x80 || unit != char16_t(uchar(utf8[i])))
            return false;
    }
    return true;
}

// The index of the field that `key` names, or -1. It tries the cheapest comparison first: the
// form's own spelling, which is the only one a file may use, then on the wire the camel-case name,
// and last a converted copy of the key.
int fieldIndex(std::string_view key, const FieldName *names, std::size_t count, JsonForm form)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (names[i].in(form) == key)
            return int(i);
    }
    if (form == JsonForm::file)
        return -1;
    // Without an underscore the key can still be the camel-case name, such as "windKmh", and that
    // needs no conversion.
    if (key.find('_') == std::string_view::npos) {
        for (std::size_t i = 0; i < count; ++i) {
            if (names[i].camel() == key)
                return int(i);
        }
        return -1;
    }
    // Snake case spelled otherwise than the writer spells it ("WIND_KMH", "wind__kmh").
    const QString camel = camelFromSnake(text(key));
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view name = names[i].camel();
        if (camel == QLatin1StringView(name.data(), qsizetype(name.size())))
            return int(i);
    }
    return -1;
}

bool read(Reading &r, const Path &path, Element v, bool &out)
{
    if (v.get_bool().get(out))
        return r.fail(path, u"expected true or false"_s);
    return true;
}

bool read(Reading &r, const Path &path, Element v, double &out)
{
    if (v.get_double().get(out))
        return r.fail(path, u"expected a number"_s);
    return true;
}

bool read(Reading &r, const Path &path, Element v, qint64 &out)
{
    int64_t whole = 0;
    if (!v.get_int64().get(whole)) {
        out = whole;
        return true;
    }
    // A whole number written with a fraction or an exponent ("8765.0", "8.765e3") is still one.
    // 2^63 is the first double past the range of qint64.
    double d = 0;
    // is_double() limits this to numbers written with a fraction or an exponent. The range is
    // tested before the cast, which is undefined for a double that does not fit; -2^63 itself
    // fits, so the lower bound is inclusive.
    if (v.is_double() && !v.get_double().get(d) && std::trunc(d) == d && d >= -9223372036854775808.0
        && d < 9223372036854775808.0) {
        out = static_cast<qint64>(d);
        return true;
    }
    return r.fail(path, u"expected a whole number"_s);
}

bool read(Reading &r, const Path &path, Element v, QString &out)
{
    std::string_view utf8;
    if (v.get_string().get(utf8))
        return r.fail(path, u"expected a string"_s);
    out = text(utf8);
    return true;
}

bool read(Reading &r, const Path &path, Element v, QDateTime &out)
{
    std::string_view utf8;
    if (v.get_string().get(utf8))
        return r.fail(path, u"expected a string"_s);
    // Files hold whole seconds, so a fraction is an error there and accepted only from the wire.
    const Fraction fraction = r.form() == JsonForm::wire ? Fraction::accepted : Fraction::rejected;
    if (std::optional<QDateTime> time = parseInternetDateTime(utf8, fraction)) {
        out = std::move(*time);
        return true;
    }
    return r.fail(path,
                  u"\"%1\" is not an ISO 8601 date-time"_s.arg(TextBounds::echoed(text(utf8))));
}

bool read(Reading &r, const Path &path, Element v, QUuid &out)
{
    std::string_view utf8;
    if (v.get_string().get(utf8))
        return r.fail(path, u"expected a string"_s);
    if (const std::optional<QUuid> id = plainUuid(utf8)) {
        out = *id;
        return true;
    }
    return r.fail(path, u"\"%1\" is not a UUID"_s.arg(TextBounds::echoed(text(utf8))));
}

bool read(Reading &r, const Path &path, Element v, QTime &out)
{
    std::string_view utf8;
    if (v.get_string().get(utf8))
        return r.fail(path, u"expected a string"_s);
    // Indexes without a bounds test, so the size comparison has to stay first in the condition
    // below.
    const auto digit = [&](std::size_t i) { return utf8[i] >= '0' && utf8[i] <= '9'; };
    if (utf8.size() == 5 && digit(0) && digit(1) && utf8[2] == ':' && digit(3) && digit(4)) {
        const int hour = (utf8[0] - '0') * 10 + (utf8[1] - '0');
        const int minute = (utf8[3] - '0') * 10 + (utf8[4] - '0');
        // 23:59 is the last time taken; 24:00 falls through to the error.
        if (hour < 24 && minute < 60) {
            out = QTime(hour, minute);
            return true;
        }
    }
    return r.fail(path, u"\"%1\" is not a time of day (HH:mm)"_s.arg(text(utf8)));
}

bool read(Reading &r, const Path &path, Element v, QMap<QString, QDateTime> &out)
{
    simdjson::dom::object object;
    if (v.get_object().get(object))
        return r.fail(path, u"expected an object"_s);
    out.clear();
    const Fraction fraction = r.form() == JsonForm::wire ? Fraction::accepted : Fraction::rejected;
    for (const simdjson::dom::key_value_pair member : object) {
        const QString camera = text(member.key);
        std::string_view utf8;
        // Stays empty both for a value that is not a string and for text that does not parse, so
        // the two share one message.
        std::optional<QDateTime> time;
        if (!member.value.get_string().get(utf8))
            time = parseInternetDateTime(utf8, fraction);
        if (!time)
            return r.fail(path, u"expected a date-time for camera \"%1\""_s.arg(camera));
        // insert() replaces, so the later of two equal keys wins.
        out.insert(camera, std::move(*time));
    }
    return true;
}

bool read(Reading &r, const Path &path, Element v, QMap<QString, bool> &out)
{
    simdjson::dom::object object;
    if (v.get_object().get(object))
        return r.fail(path, u"expected an object"_s);
    // Entries from before are dropped, so the map ends up with the document's cameras alone. A
    // failure further on leaves it partly filled.
    out.clear();
    for (const simdjson::dom::key_value_pair member : object) {
        const QString camera = text(member.key);
        bool on = false;
        if (member.value.get_bool().get(on))
            return r.fail(path, u"expected true or false for camera \"%1\""_s.arg(
                                    TextBounds::echoed(camera)));
        out.insert(camera, on);
    }
    return true;
}

bool read(Reading &r, const Path &path, Element v, P &out)
{
    // The quick route reports nothing when it declines; readFields then reads the element again
    // from the start and records any fault.
    return takeWrittenPoint(v, out) || readFields(r, path, v, out);
}

bool read(Reading &r, const Path &path, Element v, QList<P> &out)
{
    simdjson::dom::array array;
    if (v.get_array().get(array))
        return r.fail(path, u"expected an array"_s);
    out.clear();
    out.reserve(qsizetype(array.size()));
    qsizetype i = 0;
    for (const Element item : array) {
        // Each point is read in place at the end of the list. On a failure the list keeps the
        // points read so far and the unfinished one, so it is of use only when the result is true.
        P &point = out.emplaceBack();
        // The element's path is made only once the quick route has declined, which keeps long
        // lists of ordinary points cheap.
        if (!takeWrittenPoint(item, point) && !readFields(r, path.element(i), item, point))
            return false;
        ++i;
    }
    return true;
}

} // namespace JsonRead
