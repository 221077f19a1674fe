/*
 * Keeps each label's prepared layout and box under its text, so drawing and measuring share one
 * lookup, which fills the cache on a miss. All entries belong to one font.
 */
#include "screens/sitemap/SiteMapLabelCache.h"

#include <QPainter>

namespace {

// Labels come from the server too (a visitor's name, an altitude), so the cache is bounded.
constexpr qsizetype labelLimit = 64;

} // namespace

void SiteMapLabelCache::draw(QPainter &painter, const QString &text, QPointF anchor,
                             SiteMapLabels::Anchor anchorAt, const QColor &color)
{
    if (text.isEmpty())
        return;
    // Looked up before the font is set, since the lookup may replace m_font. The reference holds
    // only until the next lookup, which may clear or grow the hash.
    const Entry &label = entry(text);
    painter.setFont(m_font);
    painter.setPen(color);
    painter.drawStaticText(SiteMapLabels::topLeft(anchor, anchorAt, label.box), label.text);
}

QSizeF SiteMapLabelCache::box(const QString &text)
{
    return entry(text).box;
}

const SiteMapLabelCache::Entry &SiteMapLabelCache::entry(const QString &text)
{
    const QFont font = SiteMapLabels::font();
    if (font != m_font || m_entries.size() >= labelLimit) {
        m_font = font;
        m_entries.clear();
    }
    auto found = m_entries.constFind(text);
    if (found == m_entries.cend()) {
        QStaticText laidOut(text);
        // Without this, a name that looks like markup would be laid out as rich text.
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), m_font);
        found = m_entries.insert(text, Entry{laidOut, SiteMapLabels::boxSize(text, m_font)});
    }
    return *found;
}
