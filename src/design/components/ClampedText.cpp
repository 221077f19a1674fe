/*
 * Breaks a text into at most a set number of lines for a given width and paints them. linesAt()
 * does the breaking for the height, the tooltip and the painting alike, so the three agree at the
 * same width. Nothing is cached: each call lays the text out again.
 */
#include "design/components/ClampedText.h"

#include "design/accessibility/AccessibleRole.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

namespace {

// Wide enough for a few words, so the hint never asks for a column of single letters.
constexpr int preferredWidth = 180;

} // namespace

ClampedText::ClampedText(const QString &text, const QFont &font, const QColor &color, int maxLines,
                         QWidget *parent)
    : QWidget(parent)
    , m_font(font)
    , m_color(color)
    , m_maxLines(maxLines)
    , m_text(text)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag the parent layout would not ask for heightForWidth().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    AccessibleRole::set(this, QAccessible::StaticText);
    setAccessibleName(text);
}

void ClampedText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateToolTip();
    updateGeometry();
    update();
}

ClampedText::Lines ClampedText::linesAt(int width) const
{
    Lines lines;
    if (m_text.isEmpty() || width <= 0)
        return lines;
    QTextLayout layout(m_text, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The line has no length until its width is set, so this comes before textLength() is
        // read.
        line.setLineWidth(width);
        // With three lines allowed, two are already held when this is true, and the third starts
        // at its own first character and takes all that follows.
        if (lines.texts.size() == m_maxLines - 1) {
            // The last line takes the rest of the text, cut to fit.
            const QString rest = m_text.mid(line.textStart()).trimmed();
            lines.texts.append(QFontMetricsF(m_font).elidedText(rest, Qt::ElideRight, width));
            lines.cut = lines.texts.last() != rest;
            break;
        }
        lines.texts.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QStringList ClampedText::shownLines() const
{
    return linesAt(width()).texts;
}

int ClampedText::heightForWidth(int width) const
{
    // An empty text or a width of 0 gives no lines, yet the widget keeps the height of one.
    const qsizetype lines = std::max<qsizetype>(1, linesAt(width).texts.size());
    return qCeil(QFontMetricsF(m_font).lineSpacing() * qreal(lines));
}

QSize ClampedText::sizeHint() const
{
    return {preferredWidth, heightForWidth(preferredWidth)};
}

QSize ClampedText::minimumSizeHint() const
{
    return {0, qCeil(QFontMetricsF(m_font).lineSpacing())};
}

void ClampedText::resizeEvent(QResizeEvent *)
{
    // Whether the text is cut depends on the width, so the tooltip is decided again here.
    updateToolTip();
}

void ClampedText::updateToolTip()
{
    const QString tip = linesAt(width()).cut ? m_text : QString();
    if (tip != toolTip())
        setToolTip(tip);
}

void ClampedText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(m_color);
    const QFontMetricsF metrics(m_font);
    qreal y = metrics.ascent();
    for (const QString &line : shownLines()) {
        // Only the drawn position is rounded; `y` keeps its fraction, so rounding errors do not
        // add up from line to line.
        painter.drawText(QPointF(0, qRound(y)), line);
        y += metrics.lineSpacing();
    }
}
