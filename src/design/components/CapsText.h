#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QPainter;
class QPointF;

// The one line of upper-case, letter-spaced text that labels and kickers are made of: given
// in any case, shown in capitals, measured once per text and ending in "…" when squeezed.
// The widget that holds it decides where the line sits and in which colour.
class CapsText {
public:
    CapsText(const QString &text, qreal sizePt, qreal trackingPt);

    // As given, not upper-cased.
    const QString &text() const { return m_text; }
    // False when the text is the one already held, so the caller can skip the re-layout.
    bool setText(const QString &text);

    const QFont &font() const { return m_font; }
    qreal width() const;
    qreal height() const { return m_height; }
    qreal ascent() const { return m_ascent; }

    // In capitals, as it is shown with room enough.
    const QString &caps() const { return m_shown; }
    // What fits in `availableWidth`: the capitals, ending in "…" when they do not fit.
    QString fitted(qreal availableWidth) const;
    // With its baseline's start at `origin`, cut to `availableWidth`.
    void draw(QPainter &painter, const QPointF &origin, qreal availableWidth,
              const QColor &color) const;

private:
    const QFont m_font;
    const qreal m_height;
    const qreal m_ascent;
    QString m_text;
    QString m_shown;
    // Figures ask for their label's size on every repaint.
    mutable std::optional<qreal> m_width;
};
