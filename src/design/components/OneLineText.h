#pragma once

#include "design/components/ShownText.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <optional>

// One line of plain text that ends in "…" when squeezed, so a narrow column never pushes the
// page wider. Figures that change (times, counters) can set their digits in equal cells, so
// the text does not jitter as the numbers move.
class OneLineText : public QWidget, public ShownText {
    Q_OBJECT

public:
    enum class Digits { proportional, tabular };

    OneLineText(const QString &text, const QFont &font, const QColor &color, Digits digits,
                QWidget *parent);

    QString text() const { return m_text; }
    // Repaints only when the text changed; re-lays out only when its width did.
    void setText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QList<Piece> shownTexts() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal naturalWidth() const;
    // The text, or as much of it as fits ending in "…".
    QString fitted() const;

    const QFont m_font;
    const QColor m_color;
    const Digits m_digits;
    QString m_text;
    // Measured once per text: a figure that changes every tick is measured for its size hint
    // and again for its paint.
    mutable std::optional<qreal> m_naturalWidth;
};
