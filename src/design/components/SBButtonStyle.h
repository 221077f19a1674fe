#pragma once

#include <QColor>

// The app's one button look: a kind (its colours) and whether the button fills the width it is
// offered or hugs its label.
struct SBButtonStyle {
    enum class Kind { primary, secondary, quiet, danger, onDark };

    struct Colors {
        QColor fill;
        QColor text;
        QColor border; // clear when the kind has none
    };

    Kind kind = Kind::primary;
    bool wide = false;

    static Colors colors(Kind kind);

    friend bool operator==(const SBButtonStyle &, const SBButtonStyle &) = default;
};
