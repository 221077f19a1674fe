#pragma once

#include "screens/sitemap/SiteMapLabels.h"

#include <QFont>
#include <QHash>
#include <QStaticText>

// Site map labels with their layout kept between paints: laying out a tracked label costs
// several times drawing it, and the same few labels come back in every frame and every layer.
class SiteMapLabelCache {
public:
    void draw(QPainter &painter, const QString &text, QPointF anchor,
              SiteMapLabels::Anchor anchorAt, const QColor &color);
    // The label's box, as SiteMapLabels::boxSize() gives it.
    QSizeF box(const QString &text);

private:
    struct Entry {
        QStaticText text;
        QSizeF box;
    };

    const Entry &entry(const QString &text);

    QFont m_font;
    QHash<QString, Entry> m_entries;
};
