/*
 * Turns a double into whole-number text in steps: round or truncate, convert to qint64 if it fits,
 * check the range if one is given, then print the number or the dash. An empty optional carries a
 * failure through to the text, so the later steps need no error path of their own.
 */
#include "model/WholeNumber.h"

#include <algorithm>
#include <cmath>

namespace {

// 2^63: every double below it (and at or above -2^63) converts to qint64 without overflow.
constexpr double int64Limit = 9223372036854775808.0;

std::optional<qint64> toInt64(double whole)
{
    // Negated as a whole so that NaN, which fails both comparisons, is refused too.
    if (!(whole >= -int64Limit && whole < int64Limit))
        return std::nullopt;
    return static_cast<qint64>(whole);
}

QString text(std::optional<qint64> number)
{
    return number ? QString::number(*number) : noNumber.toString();
}

std::optional<qint64> within(std::optional<qint64> number, FigureRange range)
{
    return number && range.holds(double(*number)) ? number : std::nullopt;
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

QString roundedText(double value, FigureRange range)
{
    return text(within(rounded(value), range));
}

QString truncatedText(double value, FigureRange range)
{
    return text(within(truncated(value), range));
}

QString truncatedPercentText(double fraction)
{
    // Finer than any fraction is given, coarser than the error of multiplying it by 100.
    constexpr double grain = 1e-9;
    const double percent = fraction * 100;
    const double nearest = std::round(percent);
    // The tolerance grows with the value: at 58 it is 5.8e-8, far too small to lift 57.9, which
    // still truncates to 57.
    const bool onAWhole = std::abs(percent - nearest) < grain * std::max(1.0, std::abs(nearest));
    return truncatedText(onAWhole ? nearest : percent, Plausible::percent);
}
