#pragma once

#include "design/SBFont.h"

#include <QFont>
#include <QtGlobal>

// The incident report's page, in PDF points (1/72 inch) on an A4 sheet, and its type.
//
//   ┌──────────────── 595 ────────────────┐
//   │    Simulated in demo mode — …       │  only for a simulated mission, 22 below the edge
//   │ 48  site · date zone · demo      48 │
//   │     Incident report                 │
//   │     Outcome sentence                │
//   │     ─────────────────────────────   │
//   │     ┌ replay map, full width ┐      │
//   │     [moment][moment][moment][moment]│
//   │     [snapshot]  Who / Seen by / …   │
//   │     Log  time  text …               │
//   │     ─────────────────────────────   │
//   │     id    Made with Corvane   page  │  footer 42 above the edge
//   └─────────────────────────────────────┘
namespace ReportStyle {

inline constexpr int dotsPerInch = 300; // for the pictures, and the PDF's own grid
inline constexpr qreal pointsPerInch = 72;

inline constexpr qreal margin = 48;
// From the bottom edge of the sheet up.
inline constexpr qreal contentBottom = 64;
inline constexpr qreal footerRule = 50;
inline constexpr qreal footerTop = 42;
inline constexpr qreal markTop = 22;

inline constexpr qreal blockGap = 18;
inline constexpr qreal headlineGap = 6;
inline constexpr qreal outcomeGap = 4;
inline constexpr qreal ruleGap = 14;
inline constexpr qreal lineWidth = 0.75;

inline constexpr int momentCount = 4;
inline constexpr qreal momentGap = 10;
inline constexpr qreal momentCaptionGap = 5;
// The moment maps are drawn on a canvas this many times their size on paper and scaled down,
// so that the map's glyphs and rings, sized for a screen-wide map, stay in proportion.
inline constexpr qreal momentMapShrink = 2;
// How far the replay map may shrink, as a share of its full-width height, so that a short
// mission's report fits one page.
inline constexpr qreal smallestMapShare = 0.6;

inline constexpr qreal snapshotWidth = 168;
inline constexpr qreal snapshotHeight = 103.4; // the detail's 260 × 160 proportions
inline constexpr qreal snapshotRadius = 6;
inline constexpr qreal snapshotCaptionGap = 5;
inline constexpr qreal columnGap = 24;

inline constexpr qreal rowLabelWidth = 56;
inline constexpr qreal rowGap = 8;
inline constexpr qreal logTimeWidth = 72;
inline constexpr qreal logTimeGap = 8; // between the widest time and its text
inline constexpr qreal logLineGap = 4;

// Type sizes in points on paper.
inline constexpr int eyebrowSize = 9;
inline constexpr int headlineSize = 22;
inline constexpr int outcomeSize = 15;
inline constexpr int labelSize = 9;
inline constexpr int valueSize = 10;
inline constexpr int captionSize = 8;
inline constexpr int momentTitleSize = 9;
inline constexpr int footerSize = 8;
inline constexpr int markSize = 9;

// The app's face at `sizePt` points on the page, whose painter counts in points.
QFont text(int sizePt, SBFont::Weight weight = SBFont::Weight::regular);
QFont display(int sizePt, SBFont::Weight weight = SBFont::Weight::medium);

} // namespace ReportStyle
