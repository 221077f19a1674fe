#include "design/TabularText.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>

#include <algorithm>
#include <array>
#include <utility>

namespace TabularText {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Advances are measured on one-character strings: unlike the QChar overload, they include the
// font's letter spacing, which a cell must keep so spaced figures stay spaced.
qreal advance(const QFontMetricsF &metrics, QStringView text)
{
    return metrics.horizontalAdvance(text.toString());
}

// Measuring means shaping, and figures are measured and drawn again many times a second from
// the same few pieces: the advances are kept per font and resolution.
struct Advances {
    std::array<qreal, 10> digits{};
    qreal cell = 0;
    QHash<QString, qreal> runs;
};

// Enough for the separators and units figures are made of; text beyond it is measured afresh.
constexpr qsizetype keptRuns = 256;

Advances &advancesFor(const QFont &font, const QFontMetricsF &metrics, int dpi)
{
    static QHash<std::pair<QFont, int>, Advances> fonts;
    const std::pair key{font, dpi};
    if (const auto found = fonts.find(key); found != fonts.end())
        return *found;
    Advances advances;
    for (int d = 0; d < 10; ++d)
        advances.digits[d] = advance(metrics, QString(QChar(u'0' + d)));
    advances.cell = *std::max_element(advances.digits.cbegin(), advances.digits.cend());
    return *fonts.insert(key, std::move(advances));
}

qreal runAdvance(Advances &advances, const QFontMetricsF &metrics, QStringView run)
{
    const QString text = run.toString();
    if (const auto found = advances.runs.constFind(text); found != advances.runs.cend())
        return *found;
    const qreal measured = metrics.horizontalAdvance(text);
    if (advances.runs.size() < keptRuns)
        advances.runs.insert(text, measured);
    return measured;
}

// Lays `text` out as runs of other characters, each measured whole so its kerning is kept, and
// digits, each centred in a cell of the widest digit. Calls `place(piece, x)` with the left edge
// of every piece and returns the total advance.
template <typename Place>
qreal layOut(const QFont &font, const QFontMetricsF &metrics, int dpi, QStringView text,
             Place &&place)
{
    Advances &advances = advancesFor(font, metrics, dpi);
    const std::array<qreal, 10> &digits = advances.digits;
    const qreal cell = advances.cell;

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
        x += runAdvance(advances, metrics, run);
        start = end;
    }
    return x;
}

} // namespace

qreal width(const QFont &font, QStringView text)
{
    // Without a device the metrics are the screen's: 0 stands for it in the kept advances.
    return layOut(font, QFontMetricsF(font), 0, text, [](QStringView, qreal) {});
}

void draw(QPainter &painter, QPointF baselineOrigin, QStringView text)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
    layOut(painter.font(), metrics, dpi, text, [&](QStringView piece, qreal x) {
        painter.drawText(QPointF(baselineOrigin.x() + x, baselineOrigin.y()), piece.toString());
    });
}

} // namespace TabularText
