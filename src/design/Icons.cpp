/*
 * Turns a symbol name into a tinted bitmap: a fixed table picks the SVG, which is drawn at device
 * resolution, recoloured and kept under the inputs that shaped it. An icon is assembled from two
 * such pixmaps, so it shares that store with direct requests. Failure travels upward as a null
 * pixmap and then as an empty icon.
 */
#include "design/Icons.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

using namespace Qt::Literals::StringLiterals;

namespace Icons {

namespace {

struct Mapping {
    QStringView symbol;
    QStringView file;
};

// System symbol name → Phosphor icon under :/Icons (Resources/Icons/README.md explains the
// choices).
constexpr Mapping mappings[] = {
    {u"house", u"house"},
    {u"scope", u"crosshair"},
    {u"clock.arrow.circlepath", u"clock-counter-clockwise"},
    {u"video", u"video-camera"},
    {u"slider.horizontal.3", u"sliders-horizontal"},
    {u"paperplane.fill", u"paper-plane-tilt-fill"},
    {u"exclamationmark.shield.fill", u"shield-warning-fill"},
    {u"dot.radiowaves.left.and.right", u"broadcast-fill"},
    {u"shield.lefthalf.filled", u"shield"},
};

QStringView fileFor(QStringView symbol)
{
    for (const Mapping &mapping : mappings) {
        if (mapping.symbol == symbol)
            return mapping.file;
    }
    return {};
}

// Equality picks up a field added here by itself, but qHash lists its fields by hand and needs the
// same addition to tell such keys apart.
struct Key {
    QString symbol;
    qreal width;
    qreal height;
    QRgb color;
    qreal devicePixelRatio;

    friend bool operator==(const Key &, const Key &) = default;
};

size_t qHash(const Key &key, size_t seed = 0)
{
    return qHashMulti(seed, key.symbol, key.width, key.height, key.color, key.devicePixelRatio);
}

// The icons are black shapes on a transparent ground; drawing the colour over them with
// SourceIn keeps their coverage and replaces their colour, so edges stay antialiased in any
// colour. Rendering at the device resolution keeps them crisp on every screen.
QPixmap render(QStringView file, QSizeF size, const QColor &color, qreal devicePixelRatio)
{
    QSvgRenderer renderer(u":/Icons/%1.svg"_s.arg(file));
    if (!renderer.isValid())
        return {};
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);

    // Rounding up keeps a fractional edge inside the bitmap: 15 points at a ratio of 1.5 is 22.5,
    // so 23 pixels. Once the ratio is set, the painter works in design points, as bounds does.
    QPixmap pixmap(qCeil(size.width() * devicePixelRatio), qCeil(size.height() * devicePixelRatio));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's contents are undefined, and SourceIn would tint whatever coverage lay there.
    pixmap.fill(Qt::transparent);
    const QRectF bounds(QPointF(0, 0), size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, bounds);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(bounds, color);
    return pixmap;
}

} // namespace

QPixmap pixmap(QStringView symbol, QSizeF size, const QColor &color, qreal devicePixelRatio)
{
    const QStringView file = fileFor(symbol);
    // The negated comparison turns away a NaN ratio as well as zero and negative ones.
    if (file.isNull() || size.isEmpty() || !(devicePixelRatio > 0))
        return {};

    static QHash<Key, QPixmap> rendered;
    const Key key{symbol.toString(), size.width(), size.height(), color.rgba(), devicePixelRatio};
    auto found = rendered.constFind(key);
    // A null result is stored too, so an SVG that fails to load is not tried again for the same
    // key.
    if (found == rendered.cend())
        found = rendered.insert(key, render(file, size, color, devicePixelRatio));
    return *found;
}

QIcon icon(QStringView symbol, const QColor &color, QSizeF size)
{
    QIcon result;
    for (const qreal devicePixelRatio : {1.0, 2.0}) {
        const QPixmap scaled = pixmap(symbol, size, color, devicePixelRatio);
        if (scaled.isNull())
            return {};
        result.addPixmap(scaled);
    }
    return result;
}

} // namespace Icons
