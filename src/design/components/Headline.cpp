/*
 * Lays out a heading of three joined pieces with QTextLayout and paints the middle one with a
 * gradient. Each text change goes through textChanged(), which measures the natural width and the
 * widest word and marks both cached layouts stale. heightForWidth() then measures with a layout of
 * its own, while paintEvent() lays out m_painted again only when the width has changed. Both break
 * lines through layOutLines(), so the height reported matches what is painted.
 */
#include "design/components/Headline.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/accessibility/AccessibleRole.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>
#include <QtMath>

namespace {

// Letter spacing as a share of the size: a 40 point heading is set 0.8 points tighter.
constexpr qreal trackingPerSize = -0.02;
constexpr qreal lineSpacing = 2;

QFont headlineFont(qreal size)
{
    return SBFont::tracked(SBFont::display(size, SBFont::Weight::medium), size * trackingPerSize);
}

qreal layOutLines(QTextLayout &layout, qreal width)
{
    qreal y = 0;
    qreal bottom = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        // QTextLine::height() is rounded up to whole pixels; the font's own line height keeps
        // the spacing between lines at exactly two points.
        bottom = y + line.ascent() + line.descent();
        // The gap goes before the next line only and is not part of the result: two lines of 40
        // start at 0 and 42 and return 82.
        y = bottom + lineSpacing;
    }
    layout.endLayout();
    return bottom;
}

// The box around the emphasised glyphs over every line they fall on, so the gradient runs
// across those words rather than across the whole heading.
QRectF rangeBounds(const QTextLayout &layout, int start, int end)
{
    QRectF bounds;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // Cuts the range to this line: an emphasis over 6 to 14 gives 6 to 10 on a line holding 0
        // to 10, and 10 to 14 on the next.
        const int from = qMax(start, line.textStart());
        const int to = qMin(end, line.textStart() + line.textLength());
        if (from >= to)
            continue;
        const qreal x1 = line.cursorToX(from);
        const qreal x2 = line.cursorToX(to);
        // In right-to-left text the later cursor lies further left, so the two are put in order.
        bounds |= QRectF(QPointF(qMin(x1, x2), line.y()),
                         QPointF(qMax(x1, x2), line.y() + line.ascent() + line.descent()));
    }
    return bounds;
}

} // namespace

Headline::Headline(const QString &lead, const QString &emphasis, const QString &tail, qreal size,
                   Surface surface, QWidget *parent)
    : QWidget(parent)
    , m_font(headlineFont(size))
    , m_surface(surface)
    , m_lead(lead)
    , m_emphasis(emphasis)
    , m_tail(tail)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // textChanged() sets the text and the wrap option but not the font, so the font must be set
    // here.
    m_painted.setFont(m_font);
    AccessibleRole::set(this, QAccessible::Heading);
    textChanged();
}

void Headline::setParts(const QString &lead, const QString &emphasis, const QString &tail)
{
    if (lead == m_lead && emphasis == m_emphasis && tail == m_tail)
        return;
    m_lead = lead;
    m_emphasis = emphasis;
    m_tail = tail;
    // Must come before updateGeometry(), so that the layout asks for sizes of the new text.
    textChanged();
    updateGeometry();
    update();
}

void Headline::textChanged()
{
    const QString text = m_lead + m_emphasis + m_tail;
    setAccessibleName(text);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_painted.setText(text);
    m_painted.setTextOption(option);
    // No widget is -1 wide, so the next paint lays the new text out.
    m_paintedWidth = -1;
    m_heightForWidthKey = -1;

    QTextLayout single(text, m_font);
    single.setFormats({emphasisRange()});
    single.beginLayout();
    QTextLine line = single.createLine();
    if (line.isValid())
        line.setLineWidth(QWIDGETSIZE_MAX);
    single.endLayout();
    m_naturalWidth = line.isValid() ? line.naturalTextWidth() : 0;

    const QFontMetricsF metrics(m_font);
    m_widestWord = 0;
    // Words are split from the joined text, so one that runs across two pieces counts whole. The
    // widest sets the minimum width, below which words would be broken inside.
    for (const QStringView word : QStringView(text).split(u' ', Qt::SkipEmptyParts))
        m_widestWord = qMax(m_widestWord, metrics.horizontalAdvance(word.toString()));
}

QTextLayout::FormatRange Headline::emphasisRange() const
{
    QTextLayout::FormatRange range;
    range.start = int(m_lead.size());
    range.length = int(m_emphasis.size());
    return range;
}

qreal Headline::layOut(QTextLayout &layout, qreal width) const
{
    const bool dark = m_surface == Surface::dark;
    QTextLayout::FormatRange emphasis = emphasisRange();
    // The same ranges in both passes keep the line breaks identical; only the brush differs.
    layout.setFormats({emphasis});
    // The first pass finds where the emphasised glyphs fall; the gradient cannot be made before
    // that box is known.
    const qreal height = layOutLines(layout, width);
    if (emphasis.length == 0)
        return height;
    const QRectF bounds = rangeBounds(layout, emphasis.start, emphasis.start + emphasis.length);
    emphasis.format.setForeground(dark ? SB::gradientDark(bounds) : SB::gradientLight(bounds));
    layout.setFormats({emphasis});
    return layOutLines(layout, width);
}

QSize Headline::sizeHint() const
{
    // Rounded up, since a width even slightly below the natural one would wrap the last word.
    const int width = qCeil(m_naturalWidth);
    return {width, heightForWidth(width)};
}

QSize Headline::minimumSizeHint() const
{
    const int width = qCeil(m_widestWord);
    return {width, heightForWidth(width)};
}

bool Headline::hasHeightForWidth() const
{
    return true;
}

int Headline::heightForWidth(int width) const
{
    if (width != m_heightForWidthKey) {
        // A layout of its own leaves the lines in m_painted as they were set for m_paintedWidth.
        QTextLayout layout(m_painted.text(), m_font);
        layout.setTextOption(m_painted.textOption());
        layout.setFormats({emphasisRange()});
        m_heightForWidthKey = width;
        m_heightForWidthValue = qCeil(layOutLines(layout, width));
    }
    return m_heightForWidthValue;
}

int Headline::firstBaseline() const
{
    // The first line is placed at 0, so its ascent is the baseline.
    return qRound(QFontMetricsF(m_font).ascent());
}

void Headline::paintEvent(QPaintEvent *)
{
    const QColor plain = m_surface == Surface::dark ? SB::dTitle : SB::ink;
    // Line breaks and gradient depend on the text and the width, not on the height, so repaints at
    // the same width reuse the layout.
    if (width() != m_paintedWidth) {
        layOut(m_painted, width());
        m_paintedWidth = width();
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Colours the lead and the tail; the emphasis carries its own brush from layOut().
    painter.setPen(plain);
    m_painted.draw(&painter, QPointF(0, 0));
}
