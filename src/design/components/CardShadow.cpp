/*
 * Builds a card's shadow as a pixmap and keeps the last one made. The card's rounded shape is
 * painted into an alpha-only image with a margin around it, blurred along rows and columns, then
 * tinted with the look's colour. reach() sets that margin, so the card's place in the pixmap and
 * the room for the blur come from the same figure.
 */
#include "design/components/CardShadow.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

namespace {

// Three box blurs in a row come within a few percent of a Gaussian; a blur radius is taken as
// twice the Gaussian's standard deviation, as design tools do.
constexpr int boxPasses = 3;
constexpr qreal sigmaPerBlurRadius = 0.5;

// One box blur of `radius` pixels along rows (or columns) of an 8-bit alpha image, with a
// running sum so the cost does not grow with the radius.
void boxBlur(QImage &image, int radius, bool alongRows)
{
    const int length = alongRows ? image.width() : image.height();
    const int lines = alongRows ? image.height() : image.width();
    const int window = 2 * radius + 1;
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // Neighbours in a column are a whole stride apart, and the stride can be wider than the image
    // because rows may be padded.
    const qsizetype step = alongRows ? 1 : stride;
    // A copy of the line is read while the image is overwritten; otherwise already blurred pixels
    // would enter the sum.
    std::vector<uchar> source(static_cast<std::size_t>(length));
    for (int line = 0; line < lines; ++line) {
        uchar *const first = bits + (alongRows ? line * stride : line);
        const auto at = [&](int i) -> uchar & { return first[i * step]; };
        for (int i = 0; i < length; ++i)
            source[static_cast<std::size_t>(i)] = at(i);
        const auto value = [&](int i) -> int {
            return i < 0 || i >= length ? 0 : source[static_cast<std::size_t>(i)];
        };
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += value(i);
        for (int i = 0; i < length; ++i) {
            // Adding half the window rounds to nearest: a sum of 500 over 3 pixels gives 167, not
            // 166. Pixels past the ends count as 0, so edges fade out.
            at(i) = static_cast<uchar>((sum + window / 2) / window);
            // Slides the window on: the sum now covers the pixels within `radius` of i + 1.
            sum += value(i + radius + 1) - value(i - radius);
        }
    }
}

} // namespace

CardShadow::CardShadow(Look look)
    : m_look(std::move(look))
{}

qreal CardShadow::reach() const
{
    // Each pass spreads the shape by half the blur radius, so a blur of 20 reaches 3 * 10 = 30
    // points.
    return std::ceil(boxPasses * m_look.blurRadius * sigmaPerBlurRadius);
}

const QPixmap &CardShadow::pixmap(QSize cardSize, qreal devicePixelRatio)
{
    // One shadow is kept, so a call with another size or ratio replaces what the returned
    // reference shows.
    if (!m_pixmap.isNull() && cardSize == m_cardSize && devicePixelRatio == m_devicePixelRatio)
        return m_pixmap;
    m_cardSize = cardSize;
    m_devicePixelRatio = devicePixelRatio;

    const qreal margin = reach();
    const QSizeF logical(cardSize.width() + 2 * margin, cardSize.height() + 2 * margin);
    const QSize device = (logical * devicePixelRatio).toSize();
    QImage coverage(device, QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(devicePixelRatio, devicePixelRatio);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(QPointF(margin, margin), QSizeF(cardSize)),
                                m_look.cornerRadius, m_look.cornerRadius);
    }
    const int radius = qRound(m_look.blurRadius * sigmaPerBlurRadius * devicePixelRatio);
    // With a radius that rounds to 0 the shape keeps its sharp edge.
    for (int pass = 0; pass < boxPasses && radius > 0; ++pass) {
        boxBlur(coverage, radius, true);
        boxBlur(coverage, radius, false);
    }

    QImage shadow(device, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter painter(&shadow);
        painter.drawImage(0, 0, coverage);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // The colour stays only in proportion to the coverage beneath it, so half coverage gives
        // half the colour's own opacity.
        painter.fillRect(shadow.rect(), m_look.color);
    }
    m_pixmap = QPixmap::fromImage(shadow);
    m_pixmap.setDevicePixelRatio(devicePixelRatio);
    return m_pixmap;
}
