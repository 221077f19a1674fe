#pragma once

#include <QString>

// The server writes multi-word keys in snake case ("wind_kmh"); the model's field names are
// camel case ("windKmh").

// snake_case to camelCase: leading and trailing underscores are kept aside, the rest is split
// at underscores (empty pieces dropped); a single word is left as it is, otherwise the first
// word is lower-cased and every later word capitalised. "_mission_id" gives "_missionId".
QString camelFromSnake(const QString &key);

// camelCase to snake_case: an underscore before every upper-case letter, all lower case.
QString snakeFromCamel(QStringView key);
