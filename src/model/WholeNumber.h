#pragma once

#include <QString>

#include <optional>

// Whole numbers shown from floating-point values. Each screen says whether it rounds (halves
// away from zero) or truncates (toward zero); a value that is not finite or does not fit a
// 64-bit integer has no whole number and is shown as noNumber.
inline constexpr QStringView noNumber = u"\u2014";

std::optional<qint64> rounded(double value);
std::optional<qint64> truncated(double value);

// Plain decimal text without grouping, or noNumber.
QString roundedText(double value);
QString truncatedText(double value);
