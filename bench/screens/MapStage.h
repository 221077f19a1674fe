#pragma once

#include "design/SBFont.h"
#include "screens/sitemap/SiteMap.h"

#include <QApplication>
#include <QImage>

// What the map benchmarks draw on: the offscreen platform unless another is asked for, the
// bundled fonts, and a map of 1000 × 667 rendered into a picture of its own size.
class MapStage {
public:
    static constexpr QSize frameSize{1000, 667};

    MapStage(int &argc, char **argv)
        : m_app((offscreenUnlessAsked(), argc), argv)
    {
        SBFont::registerBundled();
        m_map.resize(frameSize);
        m_image.fill(Qt::transparent);
    }

    SiteMap &map() { return m_map; }
    QImage &image() { return m_image; }
    // One frame of the map, as a paint of the window would draw it.
    void frame() { m_map.render(&m_image, QPoint(), QRegion(), QWidget::DrawChildren); }

private:
    static void offscreenUnlessAsked()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QApplication m_app;
    QWidget m_host;
    SiteMap m_map{&m_host};
    QImage m_image{frameSize, QImage::Format_ARGB32_Premultiplied};
};
