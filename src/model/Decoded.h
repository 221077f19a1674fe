#pragma once

#include <QString>

#include <utility>
#include <variant>

// Why a document did not decode: where (a key path such as "drone.trail[3].x", empty for the
// document as a whole) and what was wrong there.
struct DecodeError {
    QString path;
    QString reason;

    // One readable sentence: "drone.battery: expected a number."
    QString description() const;

    friend bool operator==(const DecodeError &, const DecodeError &) = default;
};

// The result of decoding: the value, or the error that stopped it. Nothing is partly accepted.
template <typename T>
class [[nodiscard]] Decoded {
public:
    Decoded(T value)
        : m_result(std::in_place_index<0>, std::move(value))
    {}
    Decoded(DecodeError error)
        : m_result(std::in_place_index<1>, std::move(error))
    {}

    bool ok() const { return m_result.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<0>(m_result); }
    T &&value() && { return std::get<0>(std::move(m_result)); }
    const DecodeError &error() const { return std::get<1>(m_result); }

private:
    std::variant<T, DecodeError> m_result;
};
