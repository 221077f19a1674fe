/*
 * Parses a request body once and then hands out single members by type. parse() fills a private
 * instance and returns it, or a sentence saying what was wrong; the readers then look members up
 * in the stored object.
 */
#include "ControlBody.h"

#include <simdjson.h>

using namespace Qt::Literals::StringLiterals;

// Defined here so that the header needs no simdjson include.
struct ControlBody::Root {
    simdjson::dom::object object;
};

ControlBody::ControlBody()
    : m_parser(std::make_unique<simdjson::dom::parser>())
    , m_root(std::make_unique<Root>())
{}

ControlBody::ControlBody(ControlBody &&) noexcept = default;
ControlBody &ControlBody::operator=(ControlBody &&) noexcept = default;
// The unique_ptr members need complete types to be destroyed, hence the defaults in this file.
ControlBody::~ControlBody() = default;

std::variant<ControlBody, QString> ControlBody::parse(const QByteArray &body)
{
    ControlBody parsed;
    simdjson::dom::element root;
    // A QByteArray always ends in a zero byte, but simdjson copies what it is given into its
    // own padded buffer, so no padding is asked of the request's bytes.
    if (const simdjson::error_code code =
            parsed.m_parser->parse(body.constData(), size_t(body.size())).get(root)) {
        return u"not valid JSON (%1)"_s.arg(QString::fromUtf8(simdjson::error_message(code)));
    }
    if (root.get(parsed.m_root->object) != simdjson::SUCCESS)
        return u"expected a JSON object"_s;
    // Moving hands over the pointers and leaves the parser where it is, so the object still points
    // at valid buffers.
    return parsed;
}

std::optional<QString> ControlBody::text(const char *key) const
{
    std::string_view value;
    if (m_root->object[key].get(value) != simdjson::SUCCESS)
        return std::nullopt;
    return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

std::optional<bool> ControlBody::truth(const char *key) const
{
    bool value = false;
    if (m_root->object[key].get(value) != simdjson::SUCCESS)
        return std::nullopt;
    return value;
}

std::optional<double> ControlBody::number(const char *key) const
{
    double value = 0;
    // Whole numbers convert, so 80 reads as 80.0, but the string "80" gives nothing.
    if (m_root->object[key].get(value) != simdjson::SUCCESS)
        return std::nullopt;
    return value;
}
