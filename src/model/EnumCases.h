#pragma once

#include <QStringView>

#include <optional>

// Every enumeration of the model has a fixed list of cases in a fixed order, and a raw string
// that is its JSON form. EnumCases<E> holds the list; rawValue(E) is declared beside each enum.
template <typename E>
struct EnumCases;

template <typename E>
constexpr const auto &allCases()
{
    return EnumCases<E>::values;
}

template <typename E>
std::optional<E> fromRaw(QStringView raw)
{
    for (const E e : allCases<E>()) {
        if (rawValue(e) == raw)
            return e;
    }
    return std::nullopt;
}
