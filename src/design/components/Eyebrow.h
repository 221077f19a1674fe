#pragma once

#include "design/components/Baseline.h"
#include "design/components/CapsText.h"
#include "design/components/ShownText.h"
#include "design/components/Surface.h"

#include <QColor>
#include <QWidget>

#include <optional>

// The kicker line above a heading: a dot in a soft halo, then a short upper-case text on one
// line (ending in "…" when squeezed).
class Eyebrow : public QWidget, public FirstBaseline, public ShownText {
    Q_OBJECT

public:
    Eyebrow(const QString &text, Surface surface, QWidget *parent);

    QString text() const { return m_text.text(); }
    void setText(const QString &text);
    // Recolours the inner dot only; the halo keeps the surface's colour. Empty: the default dot.
    void setColor(std::optional<QColor> color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int firstBaseline() const override;
    QList<Piece> shownTexts() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const Surface m_surface;
    CapsText m_text;
    std::optional<QColor> m_color;
};
