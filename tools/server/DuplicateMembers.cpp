/*
 * Parses the body and walks it depth first, stopping at the first object that repeats a name.
 */
#include "DuplicateMembers.h"

#include "model/KeyCase.h"

#include <QSet>

#include <simdjson.h>

namespace {

std::optional<QString> firstIn(simdjson::dom::element element)
{
    if (simdjson::dom::array array; element.get_array().get(array) == simdjson::SUCCESS) {
        for (const simdjson::dom::element item : array) {
            if (std::optional<QString> twice = firstIn(item))
                return twice;
        }
        return std::nullopt;
    }
    simdjson::dom::object object;
    if (element.get_object().get(object) != simdjson::SUCCESS)
        return std::nullopt;
    // Each object has its own set, so {"id": 1, "a": {"id": 2}} holds no duplicate.
    QSet<QString> seen;
    for (const simdjson::dom::key_value_pair member : object) {
        const QString name = QString::fromUtf8(member.key.data(), qsizetype(member.key.size()));
        const QString read = name.contains(u'_') ? camelFromSnake(name) : name;
        // Compared in camel case but returned as sent: "mission_id" followed by "missionId"
        // reports "missionId".
        if (seen.contains(read))
            return name;
        seen.insert(read);
        if (std::optional<QString> twice = firstIn(member.value))
            return twice;
    }
    return std::nullopt;
}

} // namespace

namespace DuplicateMembers {

std::optional<QString> first(QByteArrayView body)
{
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // simdjson copies what it is given into its own padded buffer.
    if (parser.parse(body.data() ? body.data() : "", size_t(body.size())).get(root))
        return std::nullopt;
    // The elements point into the local parser, while the returned name is a copy and outlives it.
    return firstIn(root);
}

} // namespace DuplicateMembers
