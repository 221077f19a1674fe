#include "WholeNumber.h"

#include <cmath>

namespace {

// 2^63: every double below it (and at or above -2^63) converts to qint64 without overflow.
constexpr double int64Limit = 9223372036854775808.0;

std::optional<qint64> toInt64(double whole)
{
    if (!(whole >= -int64Limit && whole < int64Limit))
        return std::nullopt;
    return static_cast<qint64>(whole);
}

QString text(std::optional<qint64> number)
{
    return number ? QString::number(*number) : noNumber.toString();
}

} // namespace

std::optional<qint64> rounded(double value)
{
    return toInt64(std::round(value));
}

std::optional<qint64> truncated(double value)
{
    return toInt64(std::trunc(value));
}

QString roundedText(double value)
{
    return text(rounded(value));
}

QString truncatedText(double value)
{
    return text(truncated(value));
}
