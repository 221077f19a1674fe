#include "JsonFields.h"

#include "DateCoding.h"
#include "KeyCase.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace JsonFields {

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

void fail(const Path &path, const QString &reason)
{
    throw Failure{DecodeError{path.text(), reason}};
}

Object::Object(const QJsonValue &value, const Path &path)
    : m_path(path)
{
    if (!value.isObject())
        fail(path, QStringLiteral("expected an object"));
    m_object = value.toObject();
    if (path.form == JsonForm::wire) {
        for (auto it = m_object.constBegin(); it != m_object.constEnd(); ++it) {
            const QString k = it.key();
            m_converted.append({k.contains(u'_') ? camelFromSnake(k) : k, it.value()});
        }
    }
}

QJsonValue Object::value(QLatin1StringView field) const
{
    if (m_path.form == JsonForm::file)
        return m_object.value(field);
    // Two keys may convert to the same name ("wind_kmh" and "windKmh"); the later one wins.
    for (qsizetype i = m_converted.size() - 1; i >= 0; --i) {
        if (m_converted[i].first == field)
            return m_converted[i].second;
    }
    return QJsonValue(QJsonValue::Undefined);
}

double number(const QJsonValue &v, const Path &path)
{
    if (!v.isDouble())
        fail(path, QStringLiteral("expected a number"));
    return v.toDouble();
}

qint64 integer(const QJsonValue &v, const Path &path)
{
    if (!v.isDouble())
        fail(path, QStringLiteral("expected a whole number"));
    const double d = v.toDouble();
    // 2^63 is the first double past the range of qint64.
    if (std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        fail(path, QStringLiteral("expected a whole number"));
    return v.toInteger(static_cast<qint64>(d));
}

bool boolean(const QJsonValue &v, const Path &path)
{
    if (!v.isBool())
        fail(path, QStringLiteral("expected true or false"));
    return v.toBool();
}

QString string(const QJsonValue &v, const Path &path)
{
    if (!v.isString())
        fail(path, QStringLiteral("expected a string"));
    return v.toString();
}

QDateTime dateTime(const QJsonValue &v, const Path &path)
{
    const QString text = string(v, path);
    const Fraction fraction = path.form == JsonForm::wire ? Fraction::accepted : Fraction::rejected;
    if (const std::optional<QDateTime> time = parseInternetDateTime(text, fraction))
        return *time;
    fail(path, QStringLiteral("\"%1\" is not an ISO 8601 date-time").arg(text));
}

QUuid uuid(const QJsonValue &v, const Path &path)
{
    const QString text = string(v, path);
    // Only the plain 8-4-4-4-12 form; QUuid alone would also take braces.
    const QUuid id = text.size() == 36 ? QUuid::fromString(text) : QUuid();
    if (id.isNull() && text != u"00000000-0000-0000-0000-000000000000")
        fail(path, QStringLiteral("\"%1\" is not a UUID").arg(text));
    return id;
}

QJsonArray array(const QJsonValue &v, const Path &path)
{
    if (!v.isArray())
        fail(path, QStringLiteral("expected an array"));
    return v.toArray();
}

QString key(QLatin1StringView field, JsonForm form)
{
    const QString name(field);
    return form == JsonForm::wire ? snakeFromCamel(name) : name;
}

QJsonValue dateTimeValue(const QDateTime &time, JsonForm form)
{
    return form == JsonForm::wire ? formatMilliseconds(time) : formatWholeSeconds(time);
}

QJsonValue parse(QByteArrayView json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError) {
        throw Failure{DecodeError{{},
                                  QStringLiteral("not valid JSON (%1 at byte %2)")
                                      .arg(error.errorString())
                                      .arg(error.offset)}};
    }
    if (doc.isArray())
        return doc.array();
    if (doc.isObject())
        return doc.object();
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace JsonFields
