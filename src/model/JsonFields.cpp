/*
 * Turns single JSON items into checked values for the model. Each reader tests the item's type
 * first and converts it only then; a mismatch goes to fail(), which throws a Failure carrying the
 * place and the reason. A Path is a chain of links to its parents and becomes text only when
 * something fails, so a good document pays nothing for it. Object finds a record's members by
 * field name in either JSON form.
 */
#include "model/JsonFields.h"

#include "model/DateCoding.h"
#include "model/KeyCase.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace JsonFields {

// Builds the text from the root down, the root itself being empty. A link with an index is a list
// element, any other a field, giving for example "drone.trail[3].x". Field names are spelled in
// the form being read.
QString Path::text() const
{
    if (!parent)
        return {};
    QString head = parent->text();
    if (index >= 0)
        return head + u'[' + QString::number(index) + u']';
    const QString name = key(field, form);
    return head.isEmpty() ? name : head + u'.' + name;
}

// Must not return: the readers below go straight on to convert the item after their check.
void fail(const Path &path, const QString &reason)
{
    throw Failure{DecodeError{path.text(), reason}};
}

Object::Object(const JsonItem &value, const Path &path)
    : m_path(path)
    , m_object(value)
{
    if (!value.isObject())
        fail(path, QStringLiteral("expected an object"));
    // In the file form the list of converted keys stays empty and keys must match the field name
    // exactly. In the wire form the keys are converted once here, not at every lookup. Entries are
    // added in rising member order, which value() depends on.
    if (path.form == JsonForm::wire) {
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (value.keyNeedsConverting(i)) {
                const QString k = value.keyAt(i);
                m_converted.append({i, k.contains(u'_') ? camelFromSnake(k) : k});
            }
        }
    }
}

// Looks from the last member to the first, so the later of two keys for one field wins, also when
// one is snake case and the other camel case. A field that is not there gives a default item.
JsonItem Object::value(QLatin1StringView field) const
{
    // Walks the converted keys backwards in step with the members. With entries for members 1 and
    // 4, member 4 is compared by its converted key, 3 and 2 by their own, then 1 by the next
    // entry.
    qsizetype converted = m_converted.size() - 1;
    for (qsizetype i = m_object.size() - 1; i >= 0; --i) {
        if (converted >= 0 && m_converted[converted].first == i) {
            if (m_converted[converted--].second == field)
                return m_object.at(i);
        } else if (m_object.keyIs(i, field)) {
            return m_object.at(i);
        }
    }
    return {};
}

double number(const JsonItem &v, const Path &path)
{
    if (!v.isNumber())
        fail(path, QStringLiteral("expected a number"));
    return v.toDouble();
}

qint64 integer(const JsonItem &v, const Path &path)
{
    if (!v.isNumber())
        fail(path, QStringLiteral("expected a whole number"));
    // The exact value comes first because a double holds whole numbers exactly only up to 2^53.
    // The double is for other spellings: 3.0 gives 3, while 2.5 is refused.
    if (const std::optional<qint64> exact = v.exactInteger())
        return *exact;
    const double d = v.toDouble();
    // 2^63 is the first double past the range of qint64.
    if (std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        fail(path, QStringLiteral("expected a whole number"));
    return static_cast<qint64>(d);
}

bool boolean(const JsonItem &v, const Path &path)
{
    if (!v.isBool())
        fail(path, QStringLiteral("expected true or false"));
    return v.toBool();
}

QString string(const JsonItem &v, const Path &path)
{
    if (!v.isString())
        fail(path, QStringLiteral("expected a string"));
    return v.toString();
}

QDateTime dateTime(const JsonItem &v, const Path &path)
{
    if (!v.isString())
        fail(path, QStringLiteral("expected a string"));
    const Fraction fraction = path.form == JsonForm::wire ? Fraction::accepted : Fraction::rejected;
    const std::optional<QByteArrayView> plain = v.plainText();
    if (const std::optional<QDateTime> time = plain ? parseInternetDateTime(*plain, fraction)
                                                    : parseInternetDateTime(v.toString(), fraction))
        return *time;
    fail(path, QStringLiteral("\"%1\" is not an ISO 8601 date-time").arg(v.toString()));
}

namespace {

// Only the plain 8-4-4-4-12 form; QUuid alone would also take braces.
template <typename Text>
std::optional<QUuid> plainUuid(const Text &text)
{
    if (text.size() != 36)
        return std::nullopt;
    // A null result means either a malformed text or the UUID of zeros itself; only a comparison
    // with the text tells them apart.
    const QUuid id = QUuid::fromString(text);
    if (id.isNull() && text != "00000000-0000-0000-0000-000000000000"_L1)
        return std::nullopt;
    return id;
}

} // namespace

QUuid uuid(const JsonItem &v, const Path &path)
{
    if (!v.isString())
        fail(path, QStringLiteral("expected a string"));
    // Bytes outside ASCII read as other Latin-1 characters, which no UUID holds either.
    const std::optional<QByteArrayView> plain = v.plainText();
    if (const std::optional<QUuid> id =
            plain ? plainUuid(QLatin1StringView(*plain)) : plainUuid(v.toString()))
        return *id;
    fail(path, QStringLiteral("\"%1\" is not a UUID").arg(v.toString()));
}

QString key(QLatin1StringView field, JsonForm form)
{
    const QString name(field);
    return form == JsonForm::wire ? snakeFromCamel(name) : name;
}

// A syntax error belongs to no field, so its path is empty. It is thrown as a Failure like the
// errors of the readers, so a caller handles both in one place.
JsonTree parse(QByteArrayView json)
{
    QString error;
    std::optional<JsonTree> tree = JsonTree::parse(json, &error);
    if (!tree)
        throw Failure{DecodeError{{}, QStringLiteral("not valid JSON (%1)").arg(error)}};
    return std::move(*tree);
}

} // namespace JsonFields
