#pragma once

#include <QImage>
#include <QPointF>
#include <QPolygonF>

#include <array>
#include <optional>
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
        std::optional<qreal> slope; // x per y along it, unless it runs along a row
        qreal halfWidth = 0;        // of what it can reach across a row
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
    std::vector<quint32> m_inked;   // the pixels the stroke covers
};
