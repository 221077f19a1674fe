#pragma once

#include <QList>
#include <QString>

// A painted widget's texts as they were given and as they are drawn at its present size. The
// two differ where a text is squeezed into less room than it needs and ends in "…" or is cut
// off, which the window's layout must never make happen to a text the design shows whole.
class ShownText {
public:
    struct Piece {
        QString full;
        QString shown;
    };

    virtual QList<Piece> shownTexts() const = 0;

protected:
    ~ShownText() = default;
};
