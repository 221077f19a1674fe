#pragma once

// Building blocks of the JSON coding: typed reads of object fields that know where they are in
// the document, so a failure can say which key was wrong. Internal to the model.

#include "model/EnumCases.h"
#include "model/JsonCoding.h"
#include "model/JsonTree.h"

#include <QAnyStringView>
#include <QLatin1StringView>
#include <QUtf8StringView>
#include <QVarLengthArray>

#include <optional>

namespace JsonFields {

// Where a value sits: a chain of keys and array indexes back to the document.
struct Path {
    const Path *parent = nullptr;
    QLatin1StringView field; // camel-case field name, or empty for an array element
    qsizetype index = -1;
    JsonForm form = JsonForm::file;

    Path child(QLatin1StringView name) const { return Path{this, name, -1, form}; }
    Path element(qsizetype i) const { return Path{this, {}, i, form}; }
    // "drone.trail[3].x"; keys in the spelling of the form.
    QString text() const;
};

// Thrown inside the coding only; the public functions turn it into a DecodeError.
struct Failure {
    DecodeError error;
};

[[noreturn]] void fail(const Path &path, const QString &reason);

// The members of one JSON object, with keys as the model names them.
class Object {
public:
    Object(const JsonItem &value, const Path &path);

    const Path &path() const { return m_path; }
    // Missing when the key is; of two keys that name the same field the later one wins.
    JsonItem value(QLatin1StringView field) const;

private:
    Path m_path;
    JsonItem m_object;
    // Wire form: the keys that snake case or escapes keep from matching a field name as
    // written, by member index, converted.
    QVarLengthArray<std::pair<qsizetype, QString>, 8> m_converted;
};

double number(const JsonItem &v, const Path &path);
qint64 integer(const JsonItem &v, const Path &path);
bool boolean(const JsonItem &v, const Path &path);
QString string(const JsonItem &v, const Path &path);
QDateTime dateTime(const JsonItem &v, const Path &path);
QUuid uuid(const JsonItem &v, const Path &path);

template <typename E>
E enumeration(const JsonItem &v, const Path &path)
{
    // Compared as written, without making a string of it first.
    if (const std::optional<QByteArrayView> plain = v.plainText()) {
        for (const E e : allCases<E>()) {
            if (QAnyStringView::equal(QUtf8StringView(*plain), rawValue(e)))
                return e;
        }
    }
    const QString raw = string(v, path);
    if (const std::optional<E> e = fromRaw<E>(raw))
        return *e;
    fail(path, QStringLiteral("unknown value \"%1\"").arg(raw));
}

// A required member, read with `read(value, path)`.
template <typename Read>
auto required(const Object &object, QLatin1StringView field, Read read)
{
    const Path path = object.path().child(field);
    const JsonItem v = object.value(field);
    if (v.isMissing())
        fail(path, QStringLiteral("required key is missing"));
    return read(v, path);
}

// An optional member: absent when missing or null.
template <typename Read>
auto optional(const Object &object, QLatin1StringView field, Read read)
    -> std::optional<decltype(read(JsonItem(), Path()))>
{
    const Path path = object.path().child(field);
    const JsonItem v = object.value(field);
    if (v.isMissing() || v.isNull())
        return std::nullopt;
    return read(v, path);
}

template <typename Read>
auto list(const JsonItem &v, const Path &path, Read read)
{
    if (!v.isArray())
        fail(path, QStringLiteral("expected an array"));
    QList<decltype(read(JsonItem(), Path()))> out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i)
        out.append(read(v.at(i), path.element(i)));
    return out;
}

// The key a field is written under in the given form.
QString key(QLatin1StringView field, JsonForm form);

// Parses a whole document; a syntax error fails at the document root.
JsonTree parse(QByteArrayView json);

} // namespace JsonFields
