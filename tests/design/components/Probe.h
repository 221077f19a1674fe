#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Small helpers for checking what a component painted.
namespace Probe {

// `top` composited over an opaque `bottom`.
inline QColor over(const QColor &top, const QColor &bottom)
{
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// The contrast ratio of two opaque colours, as WCAG 2 defines it: from 1 (the same) to 21.
inline qreal contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto linear = [](qreal v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF())
               + 0.0722 * linear(c.blueF());
    };
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline bool near(const QColor &a, const QColor &b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance
           && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// What `widget` and its children paint, on a clear image: unlike QWidget::grab() no window
// background is laid under it.
inline QImage grab(QWidget *widget)
{
    const qreal dpr = widget->devicePixelRatioF();
    QImage image((QSizeF(widget->size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The colours of the pixels in `area` that are nearly fully covered, without their coverage:
// on a clear background this is the colour text or shapes were painted in.
inline QList<QColor> inked(const QImage &image, QRect area = {})
{
    area = area.isNull() ? image.rect() : area & image.rect();
    QList<QColor> colours;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            QColor c = image.pixelColor(x, y);
            if (c.alpha() >= 230) {
                c.setAlpha(255);
                colours.append(c);
            }
        }
    }
    return colours;
}

// The bounding box of the pixels that are not clear.
inline QRect painted(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() > 0)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Counts paint events delivered to a window and everything in it, and timer events delivered
// to anything at all: work an idle window should not be doing.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *window)
        : m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }

    int count() const { return m_paints; }
    int timers() const { return m_timers; }
    void reset() { m_paints = m_timers = 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++m_timers;
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window)
            ++m_paints;
        return false;
    }

private:
    QWidget *m_window;
    int m_paints = 0;
    int m_timers = 0;
};

// A plain widget filled with one colour, to hold the component under test.
inline void fill(QWidget *host, const QColor &colour)
{
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, colour);
    host->setPalette(palette);
    host->setAutoFillBackground(true);
}

} // namespace Probe
