/*
 * Shows a label with a figure and its unit below it. The label is a child that paints itself;
 * value and unit are painted here from measurements cached in m_line. Each change of value or unit
 * goes through textChanged(), which measures first, then updates the accessible name, the layout
 * if the size hint changed, and the painted figure. A tint changes colour only, so it goes
 * straight to the repaint.
 */
#include "design/components/Metric.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/TabularText.h"
#include "design/accessibility/AccessibleRole.h"
#include "design/components/Label2.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

using namespace Qt::Literals::StringLiterals;

// LABEL
//   │ 5
// 12.4 ─ 3 ─ km      value and unit share one baseline
namespace {

constexpr qreal labelSpacing = 5;
constexpr qreal unitSpacing = 3;
constexpr qreal valueSize = 22;
constexpr qreal unitSize = 12;

} // namespace

Metric::Metric(const QString &label, const QString &value, const QString &unit, Surface surface,
               QWidget *parent)
    : QWidget(parent)
    , m_label(new Label2(label, surface, this))
    , m_valueFont(SBFont::display(valueSize, SBFont::Weight::medium))
    , m_unitFont(SBFont::text(unitSize, SBFont::Weight::medium))
    , m_surface(surface)
    , m_value(value)
    , m_unit(unit)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    AccessibleRole::set(this, QAccessible::StaticText);
    // An invalid size never equals a real hint, so the first pass always tells the layout.
    textChanged(QSize());
}

void Metric::setValue(const QString &value)
{
    if (value == m_value)
        return;
    // sizeHint() reads the cached m_line, so the old hint must be taken before textChanged()
    // measures again.
    const QSize before = sizeHint();
    m_value = value;
    textChanged(before);
}

void Metric::setUnit(const QString &unit)
{
    if (unit == m_unit)
        return;
    const QSize before = sizeHint();
    m_unit = unit;
    textChanged(before);
}

void Metric::setTint(std::optional<QColor> tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    updateFigure();
}

void Metric::textChanged(QSize hintBefore)
{
    // Must come first: the size hint compared below is worked out from it.
    m_line = measureValueLine();
    updateAccessibleName();
    if (sizeHint() != hintBefore)
        updateGeometry();
    updateFigure();
}

void Metric::setReaderIntervalMs(int intervalMs)
{
    // Takes effect from the next change of value or unit; zero or less turns the limit off.
    m_readerIntervalMs = intervalMs;
}

void Metric::updateAccessibleName()
{
    // A figure that changes every second would have a reader speak every second.
    // The first figure it has is read at once.
    if (m_readerIntervalMs > 0 && m_readerClock.isValid() && !m_readerValue.isEmpty()
        && m_readerClock.elapsed() < m_readerIntervalMs)
        return;
    m_readerValue = m_value;
    QString name = m_label->text() + u": "_s + m_value;
    if (!m_unit.isEmpty())
        name += u' ' + m_unit;
    setAccessibleName(name);
    m_readerClock.start();
}

void Metric::updateFigure()
{
    // The label above does not change with the figure; repainting it would set its text again.
    const int labelHeight = m_label->sizeHint().height();
    update(0, labelHeight, width(), height() - labelHeight);
}

Metric::ValueLine Metric::measureValueLine() const
{
    const QFontMetricsF value(m_valueFont);
    const qreal valueWidth = TabularText::width(m_valueFont, m_value);
    // Without a unit the line ends where the value does, with no gap added.
    if (m_unit.isEmpty())
        return {valueWidth, valueWidth, valueWidth, value.ascent(), value.height()};
    const QFontMetricsF unit(m_unitFont);
    const qreal unitX = valueWidth + unitSpacing;
    const qreal ascent = qMax(value.ascent(), unit.ascent());
    const qreal descent = qMax(value.descent(), unit.descent());
    return {valueWidth, unitX, unitX + unit.horizontalAdvance(m_unit), ascent, ascent + descent};
}

QSize Metric::sizeHint() const
{
    const QSize label = m_label->sizeHint();
    return {qMax(label.width(), qCeil(m_line.width)),
            label.height() + qCeil(labelSpacing + m_line.height)};
}

QSize Metric::minimumSizeHint() const
{
    return sizeHint();
}

int Metric::firstBaseline() const
{
    // The label sits at the top of this widget, so its baseline needs no offset.
    return m_label->firstBaseline();
}

QList<ShownText::Piece> Metric::shownTexts() const
{
    const QString figure = m_unit.isEmpty() ? m_value : m_value + u' ' + m_unit;
    if (m_line.width <= width())
        return {{figure, figure}};
    return {{figure, QFontMetricsF(m_valueFont).elidedText(figure, Qt::ElideRight, width())}};
}

void Metric::resizeEvent(QResizeEvent *)
{
    // The label is in no layout, so it is placed by hand: full width, at its own height.
    m_label->setGeometry(0, 0, width(), m_label->sizeHint().height());
}

void Metric::paintEvent(QPaintEvent *)
{
    const bool dark = m_surface == Surface::dark;
    const QColor valueColor = m_tint.value_or(dark ? SB::dTitle : SB::ink);
    const QColor unitColor = dark ? SB::dBody : SB::muted;
    // Rounded to a whole point: a label 12 high, the gap of 5 and an ascent of 20.6 make 37.6,
    // drawn at 38.
    const qreal baseline = qRound(m_label->sizeHint().height() + labelSpacing + m_line.ascent);

    QPainter painter(this);
    painter.setFont(m_valueFont);
    painter.setPen(valueColor);
    TabularText::draw(painter, QPointF(0, baseline), m_value);
    if (m_unit.isEmpty())
        return;
    painter.setFont(m_unitFont);
    // The unit keeps the surface's colour even when the value is tinted.
    painter.setPen(unitColor);
    painter.drawText(QPointF(m_line.unitX, baseline), m_unit);
}
