#include "design/components/StyledText.h"

#include <array>

namespace {

// A wrapping label that remembers the heights its text takes at the last few widths. Layouts
// ask for the same few widths many times in one pass, and QLabel lays the whole text out
// again for every question. QLabel says nothing when its text changes, so what the heights
// depend on is compared on every question instead.
class WrappingLabel : public QLabel {
public:
    using QLabel::QLabel;

    int heightForWidth(int width) const override
    {
        if (text() != m_measuredText || font() != m_measuredFont
            || contentsMargins() != m_measuredMargins) {
            m_measuredText = text();
            m_measuredFont = font();
            m_measuredMargins = contentsMargins();
            m_heights.fill(Height{});
        }
        for (const Height &known : m_heights) {
            if (known.width == width)
                return known.height;
        }
        const int height = QLabel::heightForWidth(width);
        m_heights[m_nextHeight] = {width, height};
        m_nextHeight = (m_nextHeight + 1) % m_heights.size();
        return height;
    }

private:
    struct Height {
        int width = -1;
        int height = 0;
    };

    mutable QString m_measuredText;
    mutable QFont m_measuredFont;
    mutable QMargins m_measuredMargins;
    mutable std::array<Height, 4> m_heights{};
    mutable std::size_t m_nextHeight = 0;
};

} // namespace

QLabel *styledText(const QString &text, const QFont &font, const QColor &color, QWidget *parent,
                   Wrap wrap)
{
    auto *label = wrap == Wrap::yes ? new WrappingLabel(parent) : new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setWordWrap(wrap == Wrap::yes);
    label->setText(text);
    return label;
}

void setTextIfChanged(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}
