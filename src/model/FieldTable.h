#pragma once

// The field tables of the model's records: one list per record of its fields, each a name and a
// member pointer, which both the JSON writing and the JSON reading walk. How a field's value is
// coded follows from its member's type; a std::optional member is an optional key. Internal to
// the model.

#include "model/JsonCoding.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

// A field's key in both forms: the field name as the files write it, and its snake-case
// spelling for the wire ("windKmh", "wind_kmh"), worked out when the table is compiled.
class FieldName {
public:
    template <std::size_t N>
    consteval FieldName(const char (&camel)[N])
    {
        static_assert(N - 1 <= capacity, "field names are short");
        for (std::size_t i = 0; i + 1 < N; ++i) {
            const char c = camel[i];
            m_camel[m_camelSize++] = c;
            if (c >= 'A' && c <= 'Z') {
                m_snake[m_snakeSize++] = '_';
                m_snake[m_snakeSize++] = char(c - 'A' + 'a');
            } else {
                m_snake[m_snakeSize++] = c;
            }
        }
    }

    constexpr std::string_view camel() const { return {m_camel, m_camelSize}; }
    constexpr std::string_view snake() const { return {m_snake, m_snakeSize}; }
    constexpr std::string_view in(JsonForm form) const
    {
        return form == JsonForm::wire ? snake() : camel();
    }

private:
    static constexpr std::size_t capacity = 24;
    char m_camel[capacity]{};
    char m_snake[2 * capacity]{};
    std::size_t m_camelSize = 0;
    std::size_t m_snakeSize = 0;
};

// Whether a field's key must be there. A field added to a record that files of earlier versions
// lack is `unlessDefault`: a missing key reads as the member's default, and the default is not
// written, so those files read and write back as they were.
enum class Presence { always, unlessDefault };

template <typename Record, typename Member>
struct Field {
    FieldName name;
    Member Record::*member;
    Presence presence = Presence::always;
};

template <typename Record, typename Member>
Field(FieldName, Member Record::*) -> Field<Record, Member>;
template <typename Record, typename Member>
Field(FieldName, Member Record::*, Presence) -> Field<Record, Member>;

// Specialised for every record with `fields`, a tuple of Field in the order the record declares
// them, which is also the order they are written and read in.
template <typename Record>
struct FieldsOf;

template <typename T>
concept Fielded = requires
{
    FieldsOf<T>::fields;
};

template <typename T>
inline constexpr bool isOptional = false;
template <typename T>
inline constexpr bool isOptional<std::optional<T>> = true;

template <Fielded Record>
inline constexpr std::size_t fieldCount =
    std::tuple_size_v<std::remove_const_t<decltype(FieldsOf<Record>::fields)>>;

// The names of a record's fields, by index, for matching keys.
template <Fielded Record>
inline constexpr auto fieldNames = std::apply(
    [](const auto &...field) { return std::array<FieldName, sizeof...(field)>{field.name...}; },
    FieldsOf<Record>::fields);
