#pragma once

// Writes the model's values through a JsonWriter, walking each record's field table. Internal
// to the model.

#include "model/EnumCases.h"
#include "model/FieldTable.h"
#include "model/JsonWriter.h"

#include <QList>
#include <QMap>
#include <QTime>

#include <type_traits>

namespace JsonWrite {

inline void write(JsonWriter &w, bool value)
{
    w.value(value);
}

inline void write(JsonWriter &w, double value)
{
    w.value(value);
}

// A plain int converts equally well to bool, double and qint64, so passing one is ambiguous and
// does not compile.
inline void write(JsonWriter &w, qint64 value)
{
    w.value(value);
}

inline void write(JsonWriter &w, const QString &value)
{
    w.value(QStringView(value));
}

inline void write(JsonWriter &w, const QDateTime &value)
{
    w.value(value);
}

inline void write(JsonWriter &w, const QUuid &value)
{
    w.value(value);
}

inline void write(JsonWriter &w, QTime value)
{
    w.value(QStringView(value.toString(u"HH:mm")));
}

// Camera switches and snoozes, keyed by camera id as it is.
template <typename Value>
void write(JsonWriter &w, const QMap<QString, Value> &map)
{
    w.beginObject();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        w.rawKey(it.key());
        w.value(it.value());
    }
    w.endObject();
}

template <Enumerated E>
void write(JsonWriter &w, E value)
{
    w.value(rawValue(value));
}

// Declared ahead because lists hold records and records hold lists. Argument-dependent lookup does
// not search this namespace for types such as QList<P>, so a later overload would not be found.
template <typename T>
void write(JsonWriter &w, const QList<T> &list);
template <Fielded T>
void write(JsonWriter &w, const T &record);

template <typename T>
void write(JsonWriter &w, const QList<T> &list)
{
    w.beginArray();
    for (const T &item : list)
        write(w, item);
    w.endArray();
}

// An absent optional field is left out, and so is a field at its default that need not be there.
// A field of a base record is written from the record that derives from it.
template <typename Record, typename Member>
void writeField(JsonWriter &w, const Field<Record, Member> &field,
                const std::type_identity_t<Record> &record)
{
    const Member &value = record.*field.member;
    if constexpr (isOptional<Member>) {
        if (value) {
            w.key(field.name.in(w.form()));
            write(w, *value);
        }
    } else {
        if (field.presence == Presence::unlessDefault && value == Member{})
            return;
        w.key(field.name.in(w.form()));
        write(w, value);
    }
}

template <Fielded T>
void write(JsonWriter &w, const T &record)
{
    w.beginObject();
    // The fold over the comma operator runs left to right, so members come out in table order.
    std::apply([&](const auto &...field) { (writeField(w, field, record), ...); },
               FieldsOf<T>::fields);
    w.endObject();
}

} // namespace JsonWrite
