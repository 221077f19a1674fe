/*
 * Picks a button kind's fill, text and border colours from the shared palette, thinning palette
 * colours where a kind needs a translucent one.
 */
#include "design/components/SBButtonStyle.h"

#include "design/SB.h"

namespace {

constexpr qreal onDarkFillOpacity = 0.08;
constexpr qreal onDarkBorderOpacity = 0.16;
constexpr qreal dangerBorderOpacity = 0.45;

} // namespace

SBButtonStyle::Colors SBButtonStyle::colors(Kind kind)
{
    switch (kind) {
    case Kind::primary: return {SB::navy, SB::dTitle, SB::clear};
    case Kind::secondary: return {SB::white, SB::ink, SB::rule};
    case Kind::quiet: return {SB::panel, SB::ink, SB::clear};
    case Kind::danger:
        return {SB::white, SB::alert, SB::withOpacity(SB::alert, dangerBorderOpacity)};
    case Kind::onDark:
        return {SB::withOpacity(SB::white, onDarkFillOpacity), SB::dTitle,
                SB::withOpacity(SB::white, onDarkBorderOpacity)};
    }
    // The enumerators all return above, so just a value cast from outside the enum gets these
    // invalid default QColors.
    return {};
}
