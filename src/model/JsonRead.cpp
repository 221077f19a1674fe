#include "model/JsonRead.h"

#include "model/DateCoding.h"
#include "model/KeyCase.h"

#include <QStringDecoder>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace JsonRead {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

} // namespace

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

int fieldIndex(std::string_view key, const FieldName *names, std::size_t count, JsonForm form)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (names[i].in(form) == key)
            return int(i);
    }
    if (form == JsonForm::file)
        return -1;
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
    const Fraction fraction = r.form() == JsonForm::wire ? Fraction::accepted : Fraction::rejected;
    if (std::optional<QDateTime> time = parseInternetDateTime(utf8, fraction)) {
        out = std::move(*time);
        return true;
    }
    return r.fail(path, u"\"%1\" is not an ISO 8601 date-time"_s.arg(text(utf8)));
}

bool read(Reading &r, const Path &path, Element v, QUuid &out)
{
    std::string_view utf8;
    if (v.get_string().get(utf8))
        return r.fail(path, u"expected a string"_s);
    // Only the plain 8-4-4-4-12 form; QUuid alone would also take braces. Bytes outside ASCII
    // read as other Latin-1 characters, which no UUID holds either.
    constexpr std::string_view nil = "00000000-0000-0000-0000-000000000000";
    if (utf8.size() == nil.size()) {
        const QUuid id = QUuid::fromString(QLatin1StringView(utf8.data(), qsizetype(utf8.size())));
        if (!id.isNull() || utf8 == nil) {
            out = id;
            return true;
        }
    }
    return r.fail(path, u"\"%1\" is not a UUID"_s.arg(text(utf8)));
}

bool read(Reading &r, const Path &path, Element v, QMap<QString, bool> &out)
{
    simdjson::dom::object object;
    if (v.get_object().get(object))
        return r.fail(path, u"expected an object"_s);
    out.clear();
    for (const simdjson::dom::key_value_pair member : object) {
        const QString camera = text(member.key);
        bool on = false;
        if (member.value.get_bool().get(on))
            return r.fail(path, u"expected true or false for camera \"%1\""_s.arg(camera));
        out.insert(camera, on);
    }
    return true;
}

} // namespace JsonRead
