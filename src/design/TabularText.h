#pragma once

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QStringView>

// Text with monospaced digits, so figures that change (times, counters, metrics) do not
// jitter. Inter's own digits are proportional and Qt 6.4 cannot switch the font feature on,
// so every digit is set in a cell as wide as the font's widest digit, centred in it.
namespace TabularText {

qreal width(const QFont &font, QStringView text);
// Draws with the painter's font and pen; `baselineOrigin` is the left end of the baseline.
void draw(QPainter &painter, QPointF baselineOrigin, QStringView text);

} // namespace TabularText
