/*
 * Paints a one-row key by hand: a rounded bar and a name for each entry, with no child widgets.
 * The constructor fills the list of entries, and afterwards only the buffer entry's text changes.
 * The size hint and the painting walk that list with the same widths and gaps, so a change to the
 * spacing in one must be made in the other.
 */
#include "screens/overview/MapLegend.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "screens/overview/OverviewTexts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qreal fontSize = 11.5;
constexpr qreal swatchWidth = 14;
constexpr qreal swatchHeight = 3;
constexpr qreal swatchGap = 6;
constexpr qreal entrySpacing = 24;
constexpr qreal bufferOpacity = 0.5;
// Index of the buffer entry in m_entries. It must follow any reordering of the constructor's list,
// or setBoundaryBuffer would overwrite another entry's name.
constexpr qsizetype bufferEntry = 3;

} // namespace

MapLegend::MapLegend(QWidget *parent)
    : QWidget(parent)
    , m_font(SBFont::text(fontSize))
    , m_entries{{SB::dTeal, u"Drone"_s},
                {SB::lilac, u"Visitor"_s},
                {SB::softBlue, u"Camera view"_s},
                {SB::withOpacity(SB::lilac, bufferOpacity), OverviewTexts::bufferLegend(0)}}
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(texts().join(u", "_s));
}

void MapLegend::setBoundaryBuffer(double metres)
{
    const QString text = OverviewTexts::bufferLegend(metres);
    // Any settings change ends up here, so an unchanged text skips the new layout and repaint.
    if (text == m_entries[bufferEntry].text)
        return;
    m_entries[bufferEntry].text = text;
    setAccessibleName(texts().join(u", "_s));
    updateGeometry();
    update();
}

QStringList MapLegend::texts() const
{
    QStringList list;
    for (const Entry &entry : m_entries)
        list.append(entry.text);
    return list;
}

QSize MapLegend::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    qreal width = 0;
    for (const Entry &entry : m_entries)
        width += swatchWidth + swatchGap + metrics.horizontalAdvance(entry.text);
    // Gaps lie only between entries: four entries have three, 3 * 24 = 72.
    width += entrySpacing * (m_entries.size() - 1);
    return {qCeil(width), qCeil(metrics.height())};
}

QSize MapLegend::minimumSizeHint() const
{
    // A zero minimum width lets the layout squeeze the legend below its hint; paintEvent then
    // shortens the names.
    return {0, sizeHint().height()};
}

void MapLegend::paintEvent(QPaintEvent *)
{
    const QFontMetricsF metrics(m_font);
    const qreal baseline = qRound((height() - metrics.height()) / 2 + metrics.ascent());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(m_font);
    qreal x = 0;
    for (const Entry &entry : m_entries) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(entry.color);
        painter.drawRoundedRect(QRectF(x, (height() - swatchHeight) / 2, swatchWidth, swatchHeight),
                                swatchHeight / 2, swatchHeight / 2);
        x += swatchWidth + swatchGap;
        const qreal room = width() - x;
        painter.setPen(SB::muted);
        painter.drawText(QPointF(x, baseline),
                         metrics.elidedText(entry.text, Qt::ElideRight, room));
        // Steps by the full width of the name even if it was shortened. A shortened name therefore
        // puts x past the right edge, and the loop ends there.
        x += metrics.horizontalAdvance(entry.text) + entrySpacing;
        if (x >= width())
            break;
    }
}
