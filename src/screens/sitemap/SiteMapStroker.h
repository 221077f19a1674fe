#pragma once

#include <QImage>
#include <QPointF>
#include <QPolygonF>

#include <array>
#include <limits>
#include <vector>

class QPen;

// Strokes the map's paths straight into an image's pixels. A path is a chain of round-capped
// segments (solid) or of round-capped dashes, which Qt's stroker turns into an outline of
// hundreds of curves per metre of path and rasterises in several passes: a record's two
// 2,000-point paths held a frame for 10 ms that way. Here each segment or dash is a capsule whose
// pixels are shaded by their distance from it, and a path costs about the pixels it covers.
//
// The picture is Qt's antialiased stroke with round caps and joins to within the shading of its
// rims: a pixel is covered as far as the pen's width, centred on the line, overlaps the pixel's
// width across it.
class SiteMapStroker {
public:
    // How a stroke meets what the image holds already.
    enum class Meeting {
        over, // laid over it
        // The image holds nothing but earlier strokes of the same pen, which the stroke joins as
        // if they were one: each pixel keeps the more ink of the two. Stretches of a line drawn
        // one after another then make the picture of the whole line.
        joined,
    };

    // Strokes `line`, in the logical points of `image` (ARGB32 premultiplied, at its device
    // pixel ratio), with the colour, width and dash pattern of `pen`, at `opacity`. The pen's
    // caps and joins are taken to be round. Pixels where the stroke crosses itself are laid down
    // once.
    void stroke(QImage &image, const QPolygonF &line, const QPen &pen, qreal opacity = 1,
                Meeting meeting = Meeting::over);

    // Adds to `pixels` each pixel the last stroke inked, by its offset among the image's pixels
    // (rows of bytesPerLine() / 4).
    void appendInked(std::vector<quint32> &pixels) const;

private:
    // A segment or dash, in device pixels, with what shading its pixels takes.
    struct Capsule {
        QPointF a;
        QPointF ab;
        qreal inverseLengthSquared = 0; // 0 for a dot
        qreal left = 0;                 // the pixels it can reach
        qreal right = 0;
        int top = 0;
        int bottom = 0;
        qreal slope = 0; // x per y along it
        qreal halfWidth = std::numeric_limits<qreal>::infinity(); // of its reach across a row
        qsizetype most = 0; // pixels it could ink, at most
    };

    static constexpr int shadeSteps = 1024;

    static Capsule capsule(QPointF a, QPointF b, qreal reach);
    void prepareShades(qreal radius);

    std::vector<Capsule> m_capsules;
    // The shade of a pixel by the square of its distance from the line, for a pen of
    // `m_shadesRadius`.
    std::array<quint8, shadeSteps + 1> m_shades{};
    qreal m_shadesRadius = -1;
    std::vector<quint8> m_coverage; // per pixel of the rows stroked; zero between strokes
    std::vector<quint32> m_inked;   // the pixels the stroke covers, from the row `m_inkedFrom`
    size_t m_inkedCount = 0;
    quint32 m_inkedFrom = 0;
};
