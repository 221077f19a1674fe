/*
 * Paints the map's legend as coloured swatches with labels that wrap onto further lines when space
 * runs out. placed() is the one place where wrapping and eliding are decided; the height, the
 * painting and the reported texts all take their result from it, so they agree for the same width.
 * Only the boundary buffer's label changes after construction, and a new text sends the layout and
 * the painting round again.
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
constexpr qreal lineGap = 6;
constexpr qreal bufferOpacity = 0.5;
// The buffer's position in m_entries; it has to follow when the constructor's list is reordered.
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
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Makes layouts ask heightForWidth(), without which wrapped lines would get no room.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(texts().join(u", "_s));
}

// Compares the finished label rather than the metres, so a change that does not show in the text
// costs nothing.
void MapLegend::setBoundaryBuffer(double metres)
{
    const QString text = OverviewTexts::bufferLegend(metres);
    if (text == m_entries[bufferEntry].text)
        return;
    m_entries[bufferEntry].text = text;
    setAccessibleName(texts().join(u", "_s));
    // A longer or shorter label can change the number of lines, so the layout has to ask for the
    // height again; update() alone would only repaint in the old space.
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

// Swatch, gap and full label, without the spacing to the next entry.
qreal MapLegend::entryWidth(const Entry &entry) const
{
    return swatchWidth + swatchGap + QFontMetricsF(m_font).horizontalAdvance(entry.text);
}

qreal MapLegend::lineHeight() const
{
    return qCeil(QFontMetricsF(m_font).height());
}

QSize MapLegend::sizeHint() const
{
    // All entries on one line, with spacing between them but none after the last.
    qreal width = entrySpacing * qreal(m_entries.size() - 1);
    for (const Entry &entry : m_entries)
        width += entryWidth(entry);
    return {qCeil(width), int(lineHeight())};
}

QSize MapLegend::minimumSizeHint() const
{
    // Wide enough for the longest entry on a line of its own, so down to this width entries wrap
    // but are not cut short.
    qreal widest = 0;
    for (const Entry &entry : m_entries)
        widest = qMax(widest, entryWidth(entry));
    return {qCeil(widest), int(lineHeight())};
}

int MapLegend::heightForWidth(int width) const
{
    const QList<Placed> entries = placed(width);
    // Entries are placed downwards, so the last one stands on the lowest line.
    const qreal lastTop = entries.isEmpty() ? 0 : entries.last().top;
    return qCeil(lastTop + lineHeight());
}

// Fills lines from the left. With entries 60, 65 and 100 wide in a width of 200, the second starts
// at 84 and ends at 149; the third would start at 173 and end at 273, so it opens a new line.
QList<MapLegend::Placed> MapLegend::placed(qreal width) const
{
    const QFontMetricsF metrics(m_font);
    const qreal baselineInLine = qRound((lineHeight() - metrics.height()) / 2 + metrics.ascent());
    QList<Placed> entries;
    qreal x = 0;
    qreal top = 0;
    for (const Entry &entry : m_entries) {
        const qreal needed = entryWidth(entry);
        // An entry at the start of a line never wraps, even if it is too wide: that would only
        // leave an empty line above it. Its label is elided below instead.
        if (x > 0 && x + needed > width) {
            x = 0;
            top += lineHeight() + lineGap;
        }
        const qreal textX = x + swatchWidth + swatchGap;
        entries.append({top, QPointF(x, top + (lineHeight() - swatchHeight) / 2),
                        QPointF(textX, top + baselineInLine),
                        metrics.elidedText(entry.text, Qt::ElideRight, width - textX)});
        x += needed + entrySpacing;
    }
    return entries;
}

QList<ShownText::Piece> MapLegend::shownTexts() const
{
    // Uses the widget's present width, as painting does, so each full label is paired with what is
    // really shown of it.
    const QList<Placed> entries = placed(width());
    QList<Piece> pieces;
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        pieces.append({m_entries[i].text, entries[i].shown});
    return pieces;
}

void MapLegend::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(m_font);
    const QList<Placed> entries = placed(width());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // The label's pen from the previous entry would otherwise outline this swatch.
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_entries[i].color);
        painter.drawRoundedRect(QRectF(entries[i].swatch, QSizeF(swatchWidth, swatchHeight)),
                                swatchHeight / 2, swatchHeight / 2);
        painter.setPen(SB::muted);
        painter.drawText(entries[i].text, entries[i].shown);
    }
}
