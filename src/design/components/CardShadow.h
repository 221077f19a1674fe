#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

// A soft shadow under a rounded card, blurred once and kept for as long as the card's size,
// the screen's pixel density and the shadow's look stay the same. (A graphics effect would
// blur it again on every repaint of the card.)
class CardShadow {
public:
    struct Look {
        QColor color;
        qreal cornerRadius = 0;
        qreal blurRadius = 0;
    };

    explicit CardShadow(Look look);

    // How far the shadow reaches past the card on each side, in points.
    qreal reach() const;

    // The shadow of a card of `cardSize` points, `reach()` larger on each side; the card sits at
    // (reach, reach) in it.
    const QPixmap &pixmap(QSize cardSize, qreal devicePixelRatio);

private:
    const Look m_look;
    QSize m_cardSize;
    qreal m_devicePixelRatio = 0;
    QPixmap m_pixmap;
};
