#pragma once

#include <QtGlobal>

// The site map's drawing values, in design points (sizes, widths, dash lengths) and opacities
// from 0 to 1. Angles are degrees.
namespace SiteMapStyle {

inline constexpr qreal cornerRadius = 10;
inline constexpr qreal planTintOpacity = 0.18;
// Over the plan's tint while no live picture has come.
inline constexpr qreal planDimmedOpacity = 0.6;

inline constexpr qreal bufferBandOpacity = 0.16;
inline constexpr qreal boundaryOpacity = 0.9;
inline constexpr qreal boundaryWidth = 1.4;
inline constexpr qreal boundaryDashOn = 6;
inline constexpr qreal boundaryDashOff = 5;
inline constexpr qreal bufferLineOpacity = 0.35;
inline constexpr qreal bufferLineWidth = 0.8;
inline constexpr qreal boundaryLabelInsetX = 8;
inline constexpr qreal boundaryLabelInsetY = 7;

inline constexpr qreal coneRadiusMetres = 34;
inline constexpr qreal coneHalfAngle = 32;
inline constexpr qreal coneOpacitySeeing = 0.3;
inline constexpr qreal coneOpacity = 0.16;
inline constexpr qreal cameraDiameter = 9;
inline constexpr qreal cameraRingWidth = 1.5;
inline constexpr qreal cameraLabelRise = 9;

inline constexpr qreal padRadiusMetres = 2.6;
inline constexpr qreal padWidth = 1.4;
inline constexpr qreal padLabelGap = 4;

inline constexpr qreal pathWidth = 1.8;
inline constexpr qreal visitorPathOpacityReplay = 0.85;
inline constexpr qreal visitorPathOpacityLive = 0.55;
inline constexpr qreal dronePathOpacityReplay = 0.95;
inline constexpr qreal dronePathOpacityLive = 0.7;
inline constexpr qreal dronePathDashOn = 4;
inline constexpr qreal dronePathDashOff = 4;

inline constexpr qreal markerDiameter = 8;
inline constexpr qreal markerLabelGap = 8;
// A mark whose point lies beyond the map's edge is pinned to the edge as an arrowhead pointing
// the way to it: its tip this far from the centre, each back corner this many degrees round.
inline constexpr qreal pinnedMarkerReach = 5;
inline constexpr qreal pinnedMarkerSpread = 140;

inline constexpr qreal followRingOpacity = 0.18;
inline constexpr qreal followRingWidth = 1;
inline constexpr qreal followRingDashOn = 2;
inline constexpr qreal followRingDashOff = 4;
inline constexpr qreal sightLineOpacity = 0.35;
inline constexpr qreal sightLineWidth = 1;
inline constexpr qreal sightLineDashOn = 1;
inline constexpr qreal sightLineDashOff = 3;

inline constexpr qreal pulsePeriodSeconds = 1.6;
inline constexpr qreal pulseRadiusStart = 6;
inline constexpr qreal pulseRadiusGrowth = 14;
inline constexpr qreal pulseOpacity = 0.8;
inline constexpr qreal pulseWidth = 1.5;
inline constexpr qreal visitorDiameter = 10;
inline constexpr qreal visitorRingWidth = 1.5;
inline constexpr qreal visitorLabelGap = 10;

inline constexpr qreal droneHaloDiameter = 30;
inline constexpr qreal droneHaloOpacity = 0.55;
inline constexpr qreal droneHaloRingOpacityFlying = 0.9;
inline constexpr qreal droneHaloRingOpacityDocked = 0.5;
inline constexpr qreal droneHaloRingWidth = 1.2;
inline constexpr qreal droneArmReach = 4.9497; // 3.5·√2 along each axis
inline constexpr qreal droneArmWidth = 2;
inline constexpr qreal rotorRadius = 3.4;
inline constexpr qreal rotorWobble = 0.4;
inline constexpr qreal rotorWobbleRate = 30; // radians per second
inline constexpr qreal rotorWidth = 1.1;
inline constexpr qreal noseWidth = 1.4;
inline constexpr qreal noseHalfWidth = 2.5;
inline constexpr qreal noseBaseY = -3;
inline constexpr qreal noseTipY = -6.5;
inline constexpr qreal altitudeLabelDrop = 16;
// How far the glyph reaches from its centre: the halo and half its ring.
inline constexpr qreal droneGlyphReach = droneHaloDiameter / 2 + droneHaloRingWidth / 2;
// A drone whose place is the last one known, contact being lost.
inline constexpr qreal staleDroneOpacity = 0.5;

inline constexpr qreal labelSize = 9;
inline constexpr qreal labelTracking = 1.1;

// Placing the labels: how far inside the map's edge they and the marks stay (clear of the
// rounded corners too), how far apart the rings of places tried round a thing are (across, at
// least this part of the label's width) and how many there are, and how far along its side a
// boundary label moves each time it is tried further.
inline constexpr qreal labelEdgeMargin = 4;
inline constexpr qreal labelRingStep = 6;
inline constexpr qreal labelRingWidthStep = 0.25;
inline constexpr int labelRings = 14;
inline constexpr qreal boundaryLabelShift = 24;
inline constexpr int boundaryLabelShifts = 5;

} // namespace SiteMapStyle
