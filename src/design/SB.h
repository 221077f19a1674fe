#pragma once

#include <QColor>
#include <QGradientStops>
#include <QLinearGradient>
#include <QRectF>

// The palette. Light-surface colours first; colours for text and accents on the dark navy
// surfaces start with `d`. Components and screens use these names (or white, or one of them at
// a stated opacity) and never a colour of their own.
namespace SB {

inline constexpr QColor ink{16, 40, 60};
inline constexpr QColor body{75, 99, 116};
inline constexpr QColor muted{82, 107, 122};
inline constexpr QColor rule{202, 219, 228};
inline constexpr QColor rule2{214, 226, 232};
inline constexpr QColor panel{245, 248, 251};
inline constexpr QColor page{255, 255, 255};
inline constexpr QColor teal{19, 126, 124};
inline constexpr QColor blue{35, 111, 175};
inline constexpr QColor purple{106, 66, 168};
inline constexpr QColor dot{56, 143, 151};
inline constexpr QColor dotBg{218, 241, 238};
inline constexpr QColor navy{5, 22, 35};
inline constexpr QColor navy2{7, 34, 55};
inline constexpr QColor navy3{16, 43, 64};
inline constexpr QColor dTitle{247, 251, 255};
inline constexpr QColor dBody{202, 219, 228};
inline constexpr QColor dLabel{165, 207, 219};
inline constexpr QColor dTeal{132, 222, 212};
inline constexpr QColor lilac{196, 163, 245};
inline constexpr QColor softBlue{144, 189, 250};
inline constexpr QColor alert{180, 35, 24};
inline constexpr QColor caution{156, 100, 0};

inline constexpr QColor white{255, 255, 255};
inline constexpr QColor clear{255, 255, 255, 0};

// `color` at the given opacity (0 to 1).
QColor withOpacity(QColor color, qreal opacity);

// The two three-colour gradients, evenly spaced stops from the leading to the trailing edge.
const QGradientStops &gradientLightStops(); // purple, blue, teal
const QGradientStops &gradientDarkStops();  // lilac, softBlue, dTeal

// A gradient running across `rect` from its leading edge to its trailing edge at mid-height.
QLinearGradient gradientLight(const QRectF &rect);
QLinearGradient gradientDark(const QRectF &rect);

} // namespace SB
