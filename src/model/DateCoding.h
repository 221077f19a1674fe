#pragma once

#include <QDateTime>

#include <optional>
#include <string_view>

// Internet date-times (RFC 3339): "2024-06-10T05:12:00Z" or with a numeric offset
// ("+02:00"), for the years 0001 to 9999. The files hold whole seconds; the server may send
// fractional seconds.
enum class Fraction { rejected, accepted };

// From the UTF-8 bytes of a JSON string.
std::optional<QDateTime> parseInternetDateTime(std::string_view text, Fraction fraction);

// `time` at the nearest whole second (halves later), all a file keeps of it. A record rounds its
// dates once, when it is made, so that it reads the same before and after it was saved.
QDateTime wholeSecond(const QDateTime &time);

// Writes UTC, ending in "Z", in whole seconds or with milliseconds, at `out` (at most 24 bytes)
// and returns its end; nothing for an invalid time or one outside the four-digit years.
char *writeInternetDateTime(char *out, const QDateTime &time, bool milliseconds);
