#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace simdjson::dom {
class parser;
}

// The JSON object a control request carries ({"scenario": …}, {"armed": …}, {"id": …,
// "online": …}, {"wind_kmh": …}, {"battery": …}), read with simdjson like every other document of
// the app and the server. Only the members a request names are looked at.
class ControlBody {
public:
    // The body as an object, or why it is not one ("not valid JSON (…)", "expected a JSON
    // object").
    static std::variant<ControlBody, QString> parse(const QByteArray &body);

    ControlBody(ControlBody &&) noexcept;
    ControlBody &operator=(ControlBody &&) noexcept;
    ~ControlBody();

    // The member's value when it is there and of that type.
    std::optional<QString> text(const char *key) const;
    std::optional<bool> truth(const char *key) const;
    std::optional<double> number(const char *key) const;

private:
    ControlBody();

    // The parsed object lives in its parser's buffers, so each body keeps its own.
    std::unique_ptr<simdjson::dom::parser> m_parser;
    struct Root;
    std::unique_ptr<Root> m_root;
};
