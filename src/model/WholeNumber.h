#pragma once

#include "model/Plausible.h"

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
// The same for a figure with a plausible range: noNumber also when the whole number shown would
// lie outside it.
QString roundedText(double value, FigureRange range);
QString truncatedText(double value, FigureRange range);

// A fraction (0.58) as a whole percentage, truncated (58). In binary floating point
// 0.58 × 100 comes out a hair under 58, and a plain truncation would show 57; a product within
// rounding error of a whole number counts as that number. Outside 0 to 100, noNumber.
QString truncatedPercentText(double fraction);
