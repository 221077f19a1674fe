#pragma once

// Reads the model's values from a parsed simdjson document, walking each record's field table.
// A value that does not read stops the reading and says where and why; nothing throws. Internal
// to the model.

#include "model/Decoded.h"
#include "model/EnumCases.h"
#include "model/FieldTable.h"
#include "model/JsonCoding.h"
#include "model/P.h"
#include "model/TextBounds.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QTime>
#include <QUuid>

#include <array>
#include <simdjson.h>
#include <string_view>
#include <type_traits>
#include <utility>

namespace JsonRead {

using Element = simdjson::dom::element;

// Where a value sits: a chain of keys and array indexes back to the document, keys spelled as
// the form spells them.
struct Path {
    const Path *parent = nullptr;
    std::string_view key;
    qsizetype index = -1;

    Path child(std::string_view name) const { return Path{this, name, -1}; }
    Path element(qsizetype i) const { return Path{this, {}, i}; }
    // "drone.trail[3].x"; empty for the document itself.
    QString text() const;
};

// What a required key that is not there means: the document fails, or (for the settings files,
// which a later version may write with members this one lacks, and an earlier one without
// members this one has) the field keeps its default.
enum class MissingKey { fails, takesDefault };

// One decoding: the form it reads and, once a value has failed, why.
class Reading {
public:
    explicit Reading(JsonForm form, MissingKey missing = MissingKey::fails)
        : m_form(form)
        , m_missing(missing)
    {}

    JsonForm form() const { return m_form; }
    MissingKey missing() const { return m_missing; }
    // Notes that the value at `path` does not read; false, for `return fail(...)`.
    bool fail(const Path &path, const QString &reason);
    const DecodeError &error() const { return m_error; }

private:
    JsonForm m_form;
    MissingKey m_missing;
    DecodeError m_error;
};

// JSON text as a QString, keeping a byte-order mark at its start as the character it is.
QString text(std::string_view utf8);

// Whether JSON text spells an enumeration's raw string: byte for byte when that is ASCII, as
// most are, so that a notice's level is found without converting either.
bool spells(std::string_view utf8, QStringView raw);

// The index of the field this key names, or -1. On the wire keys are converted from snake case
// first, so keys in camel case match too.
int fieldIndex(std::string_view key, const FieldName *names, std::size_t count, JsonForm form);

bool read(Reading &r, const Path &path, Element v, bool &out);
bool read(Reading &r, const Path &path, Element v, double &out);
bool read(Reading &r, const Path &path, Element v, qint64 &out);
bool read(Reading &r, const Path &path, Element v, QString &out);
bool read(Reading &r, const Path &path, Element v, QDateTime &out);
bool read(Reading &r, const Path &path, Element v, QUuid &out);
// A time of day in whole minutes, "HH:mm" on the 24-hour clock.
bool read(Reading &r, const Path &path, Element v, QTime &out);
// Camera switches and snoozes: the keys are camera ids, data rather than field names, read as
// written.
bool read(Reading &r, const Path &path, Element v, QMap<QString, bool> &out);
bool read(Reading &r, const Path &path, Element v, QMap<QString, QDateTime> &out);
bool read(Reading &r, const Path &path, Element v, P &out);
bool read(Reading &r, const Path &path, Element v, QList<P> &out);
template <Enumerated E>
bool read(Reading &r, const Path &path, Element v, E &out);
template <typename T>
bool read(Reading &r, const Path &path, Element v, QList<T> &out);
template <Fielded T>
bool readFields(Reading &r, const Path &path, Element v, T &out);
template <Fielded T>
bool read(Reading &r, const Path &path, Element v, T &out)
{
    return readFields(r, path, v, out);
}

template <Enumerated E>
bool read(Reading &r, const Path &path, Element v, E &out)
{
    std::string_view raw;
    if (v.get_string().get(raw))
        return r.fail(path, QStringLiteral("expected a string"));
    for (const auto &row : EnumCases<E>::rows) {
        if (spells(raw, row.raw)) {
            out = row.value;
            return true;
        }
    }
    return r.fail(path, QStringLiteral("unknown value \"%1\"").arg(TextBounds::echoed(text(raw))));
}

template <typename T>
bool read(Reading &r, const Path &path, Element v, QList<T> &out)
{
    simdjson::dom::array array;
    if (v.get_array().get(array))
        return r.fail(path, QStringLiteral("expected an array"));
    out.clear();
    out.reserve(qsizetype(array.size()));
    qsizetype i = 0;
    for (const Element item : array) {
        if (!read(r, path.element(i++), item, out.emplaceBack()))
            return false;
    }
    return true;
}

// A field of a base record reads into the record that derives from it.
template <typename Record, typename Member>
bool readField(Reading &r, const Path &path, const Field<Record, Member> &field,
               const Element *value, std::type_identity_t<Record> &out)
{
    const Path at = path.child(field.name.in(r.form()));
    Member &member = out.*field.member;
    if constexpr (isOptional<Member>) {
        if (!value || value->is_null()) {
            member.reset();
            return true;
        }
        return read(r, at, *value, member.emplace());
    } else {
        if (!value && field.presence == Presence::unlessDefault) {
            member = Member{};
            return true;
        }
        if (!value) {
            return r.missing() == MissingKey::takesDefault
                   || r.fail(at, QStringLiteral("required key is missing"));
        }
        return read(r, at, *value, member);
    }
}

// The members are matched to fields first and read in the table's order after, so the later of
// two keys for one field wins and a document with several faults names the same one each time.
template <Fielded T>
bool readFields(Reading &r, const Path &path, Element v, T &out)
{
    simdjson::dom::object object;
    if (v.get_object().get(object))
        return r.fail(path, QStringLiteral("expected an object"));
    constexpr std::size_t count = fieldCount<T>;
    std::array<Element, count> values{};
    std::array<bool, count> present{};
    // Writers put the fields in the table's order: the field after the last one found is tried
    // first, which spares points, most of a history, the search.
    std::size_t next = 0;
    for (const simdjson::dom::key_value_pair member : object) {
        const int i = next < count && fieldNames<T>[next].in(r.form()) == member.key
                          ? int(next)
                          : fieldIndex(member.key, fieldNames<T>.data(), count, r.form());
        if (i >= 0) {
            values[std::size_t(i)] = member.value;
            present[std::size_t(i)] = true;
            next = std::size_t(i) + 1;
        }
    }
    return [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        return (readField(r, path, std::get<I>(FieldsOf<T>::fields),
                          present[I] ? &values[I] : nullptr, out)
                && ...);
    }
    (std::make_index_sequence<count>{});
}

} // namespace JsonRead
