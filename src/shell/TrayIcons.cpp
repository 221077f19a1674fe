/*
 * Builds the tray icons from the app's own symbols. Each phase is first reduced to one of three
 * looks, and the look alone picks the symbol, the colour and the cached icon. forPhase() draws a
 * look's tiles at its first use and afterwards hands out the same icon.
 */
#include "shell/TrayIcons.h"

#include "design/Icons.h"
#include "design/SB.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

constexpr std::array tileSizes{16, 22, 24, 32, 48, 64};
constexpr qreal tileRadiusRatio = 0.24;
constexpr qreal glyphRatio = 0.72;

// A new look needs a case in both glyphColor() and symbolFor().
enum class Look { docked, alert, flying };

Look lookFor(Phase phase)
{
    if (phase == Phase::awaitingApproval)
        return Look::alert;
    return airborne(phase) ? Look::flying : Look::docked;
}

QColor glyphColor(Look look)
{
    switch (look) {
    case Look::alert: return SB::lilac;
    case Look::flying: return SB::dTeal;
    case Look::docked: return SB::dTitle;
    }
    return SB::dTitle;
}

QPixmap tile(QStringView symbol, const QColor &color, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(0, 0, size, size), size * tileRadiusRatio,
                              size * tileRadiusRatio);
    p.fillPath(background, SB::navy);
    const qreal glyph = size * glyphRatio;
    // Drawn at a pixel ratio of 1, since the sizes are real pixels. A 64-pixel tile gets a glyph
    // of 46.08 with a margin of 8.96 on each side.
    const QPixmap mark = Icons::pixmap(symbol, QSizeF(glyph, glyph), color, 1.0);
    p.drawPixmap(QPointF((size - glyph) / 2, (size - glyph) / 2), mark);
    return pixmap;
}

} // namespace

namespace TrayIcons {

QStringView symbolFor(Phase phase)
{
    switch (lookFor(phase)) {
    case Look::alert: return u"exclamationmark.shield.fill";
    case Look::flying: return u"dot.radiowaves.left.and.right";
    case Look::docked: return u"shield.lefthalf.filled";
    }
    return {};
}

QIcon forPhase(Phase phase)
{
    // Keyed by look, not by phase, so phases that look alike share one QIcon and its cacheKey().
    // TrayMenu::update() compares that key to avoid setting the same icon again.
    static QHash<int, QIcon> cache;
    const Look look = lookFor(phase);
    auto it = cache.find(static_cast<int>(look));
    if (it == cache.end()) {
        QIcon icon;
        for (const int size : tileSizes)
            icon.addPixmap(tile(symbolFor(phase), glyphColor(look), size));
        it = cache.insert(static_cast<int>(look), icon);
    }
    return *it;
}

} // namespace TrayIcons
