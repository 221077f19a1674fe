#include "screens/sitemap/SiteMapStroker.h"

#include <QPen>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// Where a dash pattern stands along a line, in device pixels.
class DashWalk {
public:
    DashWalk(const QPen &pen, qreal devicePixelRatio)
    {
        if (pen.style() == Qt::SolidLine)
            return;
        const qreal unit = pen.widthF() * devicePixelRatio;
        for (const qreal length : pen.dashPattern()) {
            m_pattern.append(std::max<qreal>(length, 0) * unit);
            m_period += m_pattern.last();
        }
        // A pattern finer than a pixel shows as a solid line, and would cost a capsule per
        // sliver.
        if (!(m_period >= 1 && std::isfinite(m_period))) {
            m_pattern.clear();
            return;
        }
        m_left = m_pattern.first();
        // As Qt's dasher does, the offset is how far into the pattern the line begins.
        skip(pen.dashOffset() * unit);
    }

    bool solid() const { return m_pattern.isEmpty(); }

    void skip(qreal distance)
    {
        // Most skips are shorter than the pattern: only a long one costs a division.
        if (distance >= m_period || distance < 0) {
            distance = std::fmod(distance, m_period);
            if (distance < 0)
                distance += m_period;
        }
        while (distance > 0) {
            const qreal step = std::min(distance, m_left);
            distance -= step;
            advance(step);
        }
    }

    // Calls `dash(from, to)` for each stretch of [0, length) the pattern inks, and moves on.
    template<typename Dash>
    void walk(qreal length, Dash &&dash)
    {
        qreal at = 0;
        while (at < length) {
            const qreal step = std::min(m_left, length - at);
            if (m_index % 2 == 0)
                dash(at, at + step);
            at += step;
            advance(step);
        }
    }

private:
    void advance(qreal step)
    {
        m_left -= step;
        if (m_left > 0)
            return;
        // Zero-length entries are passed over, as the pattern's period is not.
        do {
            m_index = (m_index + 1) % m_pattern.size();
            m_left = m_pattern[m_index];
        } while (m_left <= 0);
    }

    QList<qreal> m_pattern;
    qreal m_period = 0;
    qsizetype m_index = 0;
    qreal m_left = 0;
};

// The share [from, to] of the segment a→b that lies in `box`, if any (Liang–Barsky).
std::optional<std::pair<qreal, qreal>> insideShare(QPointF a, QPointF b, const QRectF &box)
{
    const auto inside = [&box](QPointF p) {
        return p.x() >= box.left() && p.x() <= box.right() && p.y() >= box.top()
               && p.y() <= box.bottom();
    };
    if (inside(a) && inside(b))
        return std::pair<qreal, qreal>{0, 1};
    qreal from = 0;
    qreal to = 1;
    const QPointF d = b - a;
    const auto clip = [&](qreal p, qreal q) {
        if (p == 0)
            return q >= 0;
        const qreal r = q / p;
        if (p < 0)
            from = std::max(from, r);
        else
            to = std::min(to, r);
        return from <= to;
    };
    if (clip(-d.x(), a.x() - box.left()) && clip(d.x(), box.right() - a.x())
        && clip(-d.y(), a.y() - box.top()) && clip(d.y(), box.bottom() - a.y())) {
        return std::pair{from, to};
    }
    return std::nullopt;
}

// For values well within the range of an int, without the library's calls.
int floorToInt(qreal value)
{
    const int truncated = int(value);
    return truncated - int(value < truncated);
}

int ceilToInt(qreal value)
{
    const int truncated = int(value);
    return truncated + int(value > truncated);
}

bool finite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// How much of a pixel a pen `radius` either side of a line covers, its centre `distance` away:
// the overlap of the pixel's width with the pen's, across the line.
quint8 coverage(qreal distance, qreal radius)
{
    const qreal overlap = std::min(distance + 0.5, radius) - std::max(distance - 0.5, -radius);
    return quint8(std::clamp(overlap, 0.0, 1.0) * 255 + 0.5);
}

// a · b / 255, rounded, for bytes.
quint32 times(quint32 a, quint32 b)
{
    const quint32 t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// x · a / 255 for each of the four channels of `x`, rounded.
quint32 scaled(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

} // namespace

// The capsule round a→b, `reach` wide either side: the pixels whose centres lie inside it are
// those a stroke along a→b can ink. The stroke clips its segments to the image first, so its
// rows are well within what an int holds.
SiteMapStroker::Capsule SiteMapStroker::capsule(QPointF a, QPointF b, qreal reach)
{
    Capsule c;
    c.a = a;
    c.ab = b - a;
    const qreal lengthSquared = QPointF::dotProduct(c.ab, c.ab);
    c.inverseLengthSquared = lengthSquared > 0 ? 1 / lengthSquared : 0;
    c.left = std::min(a.x(), b.x()) - reach;
    c.right = std::max(a.x(), b.x()) + reach;
    c.top = ceilToInt(std::min(a.y(), b.y()) - reach - 0.5);
    c.bottom = floorToInt(std::max(a.y(), b.y()) + reach - 0.5);
    // Across a row, the capsule lies within the band `reach` either side of its line; one that
    // runs along the rows keeps its whole width.
    const qreal length = std::sqrt(lengthSquared);
    if (length > 0 && std::abs(c.ab.y()) > 1e-9 * length) {
        const qreal perRow = 1 / c.ab.y();
        c.slope = c.ab.x() * perRow;
        c.halfWidth = reach * length * std::abs(perRow);
    }
    // At most the band's width in each row, so that the count follows the capsule's area
    // rather than its bounding box's.
    c.most = qsizetype(c.bottom - c.top + 1)
             * qsizetype(std::min(c.right - c.left, 2 * c.halfWidth) + 2);
    return c;
}

void SiteMapStroker::stroke(QImage &image, const QPolygonF &line, const QPen &pen, qreal opacity,
                            Meeting meeting)
{
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    m_inkedCount = 0;
    if (line.size() < 2 || pen.style() == Qt::NoPen || image.isNull())
        return;
    const qreal devicePixelRatio = image.devicePixelRatio();
    const qreal radius = pen.widthF() * devicePixelRatio / 2;
    const qreal reach = radius + 0.5; // past it a pixel's centre gets no ink
    const QRectF kept = QRectF(QPointF(), image.size()).adjusted(-reach, -reach, reach, reach);

    m_capsules.clear();
    const auto add = [&](QPointF a, QPointF b) { m_capsules.push_back(capsule(a, b, reach)); };
    DashWalk dashes(pen, devicePixelRatio);
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1] * devicePixelRatio;
        const QPointF b = line[i] * devicePixelRatio;
        if (!finite(a) || !finite(b))
            continue;
        // Only what can reach the image is walked, so a far-flung point costs no more dashes
        // than the image can show.
        const auto share = insideShare(a, b, kept);
        if (dashes.solid()) {
            if (share)
                add(a + (b - a) * share->first, a + (b - a) * share->second);
            continue;
        }
        const qreal length = std::sqrt(QPointF::dotProduct(b - a, b - a));
        if (!share) {
            dashes.skip(length);
            continue;
        }
        const QPointF unit = length > 0 ? (b - a) / length : QPointF();
        const qreal from = share->first * length;
        const qreal to = share->second * length;
        dashes.skip(from);
        dashes.walk(to - from, [&](qreal dashFrom, qreal dashTo) {
            add(a + unit * (from + dashFrom), a + unit * (from + dashTo));
        });
        dashes.skip(length - to);
    }
    if (m_capsules.empty())
        return;

    // The coverage holds whole rows of the image, from the first row inked, laid out as the
    // image's are, so that one index finds a pixel in both.
    int top = image.height();
    int bottom = -1;
    for (const Capsule &c : m_capsules) {
        top = std::min(top, c.top);
        bottom = std::max(bottom, c.bottom);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, image.height() - 1);
    if (top > bottom)
        return;
    const int width = image.width();
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(quint32));
    const size_t cells = size_t(bottom - top + 1) * size_t(stride);
    if (m_coverage.size() < cells)
        m_coverage.resize(cells, 0);

    // Each capsule inks its pixels; where they overlap, the most ink counts, so that the joins,
    // the caps and the crossings are laid down once.
    prepareShades(radius);
    const qreal reachSquared = reach * reach;
    const qreal shadeScale = qreal(shadeSteps) / reachSquared;
    // Room for every pixel the capsules could ink, so that the loop below need not check.
    qsizetype most = 0;
    for (const Capsule &c : m_capsules)
        most += c.most;
    if (qsizetype(m_inked.size()) < most)
        m_inked.resize(size_t(most));
    size_t inked = 0;
    for (const Capsule &c : m_capsules) {
        for (int y = std::max(c.top, top); y <= std::min(c.bottom, bottom); ++y) {
            const qreal py = y + 0.5;
            const qreal centre = c.a.x() + (py - c.a.y()) * c.slope;
            const qreal from = std::max(c.left, centre - c.halfWidth);
            const qreal to = std::min(c.right, centre + c.halfWidth);
            // Bounded first: a nearly level capsule's band reaches far along the row.
            const int first = ceilToInt(std::clamp(from - 0.5, 0.0, qreal(width)));
            const int last = floorToInt(std::clamp(to - 0.5, -1.0, qreal(width - 1)));
            const qreal dy = py - c.a.y();
            const qsizetype row = qsizetype(y - top) * stride;
            if (last < first)
                continue;
            quint8 *const cells = m_coverage.data() + row;
            quint32 *const list = m_inked.data();
            // Every pixel is written to the list and kept only if it is new: the loop then has
            // no branch to guess wrong.
            for (int x = first; x <= last; ++x) {
                const qreal dx = x + 0.5 - c.a.x();
                const qreal t =
                    std::clamp((dx * c.ab.x() + dy * c.ab.y()) * c.inverseLengthSquared, 0.0, 1.0);
                const qreal offX = dx - c.ab.x() * t;
                const qreal offY = dy - c.ab.y() * t;
                const qreal distanceSquared = std::min(offX * offX + offY * offY, reachSquared);
                const quint8 ink = m_shades[size_t(distanceSquared * shadeScale)];
                const quint8 was = cells[x];
                list[inked] = quint32(row + x);
                inked += size_t(was == 0) & size_t(ink > 0);
                cells[x] = std::max(was, ink);
            }
        }
    }

    m_inkedCount = inked;
    m_inkedFrom = quint32(qsizetype(top) * stride);

    QColor colour = pen.color();
    const quint32 alpha = quint32(std::clamp(colour.alphaF() * opacity, 0.0, 1.0) * 255 + 0.5);
    colour.setAlpha(255);
    // The ink of each shade, worked out once for the stroke rather than for each pixel.
    std::array<quint32, 256> inks;
    for (quint32 shade = 0; shade < inks.size(); ++shade)
        inks[shade] = scaled(colour.rgba(), times(shade, alpha));
    auto *const pixels = reinterpret_cast<quint32 *>(image.scanLine(top));
    for (size_t i = 0; i < inked; ++i) {
        const quint32 at = m_inked[i];
        const quint32 shade = std::exchange(m_coverage[at], 0);
        if (meeting == Meeting::over)
            pixels[at] = inks[shade] + scaled(pixels[at], 255 - times(shade, alpha));
        else if (qAlpha(inks[shade]) > qAlpha(pixels[at]))
            pixels[at] = inks[shade];
    }
}

void SiteMapStroker::appendInked(std::vector<quint32> &pixels) const
{
    const size_t from = pixels.size();
    pixels.resize(from + m_inkedCount);
    std::transform(m_inked.cbegin(), m_inked.cbegin() + qsizetype(m_inkedCount),
                   pixels.begin() + qsizetype(from),
                   [this](quint32 at) { return m_inkedFrom + at; });
}

void SiteMapStroker::prepareShades(qreal radius)
{
    if (radius == m_shadesRadius)
        return;
    m_shadesRadius = radius;
    // Looked up by the square of the distance: a pixel's shade then costs no square root, and
    // steps of a thousandth of the reach squared move no shade by more than a level or two.
    const qreal reachSquared = (radius + 0.5) * (radius + 0.5);
    for (int i = 0; i < shadeSteps; ++i)
        m_shades[size_t(i)] = coverage(std::sqrt((i + 0.5) * reachSquared / shadeSteps), radius);
    m_shades[shadeSteps] = 0;
}
