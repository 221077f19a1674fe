#pragma once

#include <QAnyStringView>
#include <QStringView>
#include <QUtf8StringView>

#include <array>
#include <cstddef>
#include <optional>

// Every enumeration of the model has one table, EnumCases<E>::rows, specialised beside it: a row
// per case in declaration order, naming the case (`value`), its raw string (`raw`, which is also
// its JSON form) and any text shown for it. Conversions both ways and the list of cases read
// that table, so a case's strings are written down once.
template <typename E>
struct EnumCases;

template <typename E>
concept Enumerated = requires
{
    EnumCases<E>::rows;
};

// The row of an enumeration without texts of its own.
template <typename E>
struct EnumCase {
    E value;
    QStringView raw;
};

// The row of an enumeration with one display text.
template <typename E>
struct LabelledCase {
    E value;
    QStringView raw;
    QStringView label;
};

template <Enumerated E>
consteval bool rowsInDeclarationOrder()
{
    const auto &rows = EnumCases<E>::rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].value != E(i))
            return false;
    }
    return true;
}

template <Enumerated E>
constexpr const auto &caseRow(E e)
{
    static_assert(rowsInDeclarationOrder<E>(), "a row per case, in declaration order");
    return EnumCases<E>::rows[std::size_t(e)];
}

template <Enumerated E>
inline constexpr auto caseList = [] {
    std::array<E, EnumCases<E>::rows.size()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = EnumCases<E>::rows[i].value;
    return cases;
}();

// The cases in their fixed order.
template <Enumerated E>
constexpr const auto &allCases()
{
    return caseList<E>;
}

template <Enumerated E>
constexpr QStringView rawValue(E e)
{
    return caseRow(e).raw;
}

// The case whose raw string this is, in UTF-16 or, as JSON holds it, in UTF-8.
template <Enumerated E>
std::optional<E> fromRaw(QAnyStringView raw)
{
    for (const auto &row : EnumCases<E>::rows) {
        if (QAnyStringView::equal(raw, row.raw))
            return row.value;
    }
    return std::nullopt;
}
