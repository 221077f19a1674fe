#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

// Internet date-times (RFC 3339): "2024-06-10T05:12:00Z" or with a numeric offset
// ("+02:00"), for the years 0001 to 9999. The files hold whole seconds; the server may send
// fractional seconds.
enum class Fraction { rejected, accepted };

std::optional<QDateTime> parseInternetDateTime(QStringView text, Fraction fraction);
// The same, from the UTF-8 bytes of a JSON string.
std::optional<QDateTime> parseInternetDateTime(QByteArrayView utf8, Fraction fraction);

// UTC, whole seconds, ending in "Z".
QString formatWholeSeconds(const QDateTime &time);
// UTC with milliseconds, ending in "Z".
QString formatMilliseconds(const QDateTime &time);
// Writes the text of one of the two at `out` (at most 24 bytes) and returns its end; nothing
// for an invalid time or one outside the four-digit years.
char *writeInternetDateTime(char *out, const QDateTime &time, bool milliseconds);
