#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// A JSON object that names one member twice is read one way by one reader and another way by
// the next: the app's reader and simdjson's lookup take different ones of the two. So a body
// that does, anywhere in it, is refused. Names are compared as the app API reads them, after
// its snake-case rule, so "mission_id" and "missionId" are one member.
namespace DuplicateMembers {

// The first name met twice in one object, as sent; none when there is none, or when the body
// is no JSON at all (what reads it says so).
std::optional<QString> first(QByteArrayView body);

} // namespace DuplicateMembers
