#include "TabularText.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>

namespace TabularText {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Advances are measured on one-character strings: unlike the QChar overload, they include the
// font's letter spacing, which a cell must keep so spaced figures stay spaced.
qreal advance(const QFontMetricsF &metrics, QStringView text) {
    return metrics.horizontalAdvance(text.toString());
}

// Lays `text` out as runs of other characters, each measured whole so its kerning is kept, and
// digits, each centred in a cell of the widest digit. Calls `place(piece, x)` with the left edge
// of every piece and returns the total advance.
template<typename Place>
qreal layOut(const QFontMetricsF &metrics, QStringView text, Place &&place) {
    std::array<qreal, 10> digits{};
    for (int d = 0; d < 10; ++d)
        digits[d] = advance(metrics, QString(QChar(u'0' + d)));
    const qreal cell = *std::max_element(digits.cbegin(), digits.cend());

    qreal x = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        if (isDigit(text[start])) {
            place(text.sliced(start, 1), x + (cell - digits[text[start].unicode() - u'0']) / 2);
            x += cell;
            ++start;
            continue;
        }
        qsizetype end = start + 1;
        while (end < text.size() && !isDigit(text[end]))
            ++end;
        const QStringView run = text.sliced(start, end - start);
        place(run, x);
        x += advance(metrics, run);
        start = end;
    }
    return x;
}

} // namespace

qreal width(const QFont &font, QStringView text) {
    return layOut(QFontMetricsF(font), text, [](QStringView, qreal) {});
}

void draw(QPainter &painter, QPointF baselineOrigin, QStringView text) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    layOut(metrics, text, [&](QStringView piece, qreal x) {
        painter.drawText(QPointF(baselineOrigin.x() + x, baselineOrigin.y()), piece.toString());
    });
}

} // namespace TabularText
