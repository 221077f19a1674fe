#pragma once

#include <QtGlobal>

// The sizes the design repeats, in points, beside the palette (`SB`) and the type (`SBFont`).
// Two tiers: the primitive scale first, then what components take from it. A component that
// uses one of these names it from here; values that only one component has stay with it.
namespace SBMetrics {

// Spacing scale: every padding and gap that more than one component shares is one of these.
inline constexpr int space2 = 2;
inline constexpr int space4 = 4;
inline constexpr int space6 = 6;
inline constexpr int space8 = 8;
inline constexpr int space12 = 12;
inline constexpr int space16 = 16;
inline constexpr int space24 = 24;
inline constexpr int space32 = 32;
inline constexpr int space48 = 48;

// Corner radii.
inline constexpr qreal radiusSmall = 4;
inline constexpr qreal radiusMedium = 6;
inline constexpr qreal radiusLarge = 10;

// State opacities: a pressed control is drawn at three quarters, a disabled one at about half
// strength, as Qt's own styles dim them.
inline constexpr qreal pressedOpacity = 0.75;
inline constexpr qreal disabledOpacity = 0.45;
// Figures that are only the last ones known (no live state for a while) are dimmed as much.
inline constexpr qreal staleOpacity = disabledOpacity;

// Hairlines and dividers are one point thick, and so is the stroke round a control or card.
inline constexpr int lineWidth = 1;
inline constexpr qreal borderWidth = 1;

// Buttons and the controls that stand in a row with them (the pull-down, a sidebar row):
//
//   ╭ 16 │ Label │ 16 ╮  at least 34 high, radius 6
inline constexpr int controlHeight = 34;
inline constexpr qreal controlRadius = radiusMedium;
inline constexpr qreal buttonPaddingX = space16;

// The keyboard focus ring, drawn inside a control's own outline (or `focusRingGap` outside a
// shape that has room around it).
inline constexpr qreal focusRingWidth = 2;
inline constexpr qreal focusRingGap = 1;

// Pictures clipped to rounded corners: snapshots in cards and details, and list thumbnails.
inline constexpr qreal snapshotRadius = radiusMedium;
inline constexpr qreal thumbnailRadius = radiusSmall;

// Navy cards and outlines on the pages (the active banner, the live map, camera snapshots).
inline constexpr qreal cardRadius = radiusLarge;

} // namespace SBMetrics
