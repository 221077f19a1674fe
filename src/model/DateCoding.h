#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Internet date-times (RFC 3339): "2024-06-10T05:12:00Z" or with a numeric offset
// ("+02:00"). The files hold whole seconds; the server may send fractional seconds.
enum class Fraction { rejected, accepted };

std::optional<QDateTime> parseInternetDateTime(QStringView text, Fraction fraction);

// UTC, whole seconds, ending in "Z".
QString formatWholeSeconds(const QDateTime &time);
// UTC with milliseconds, ending in "Z".
QString formatMilliseconds(const QDateTime &time);
