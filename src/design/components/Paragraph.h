#pragma once

#include <QColor>
#include <QFont>
#include <QTextLayout>
#include <QWidget>

#include <array>

// Running text that wraps onto as many lines as it needs, with extra space between the lines
// (which a QLabel cannot add). Plain text; as tall as the text at the width it is given.
class Paragraph : public QWidget {
    Q_OBJECT

public:
    Paragraph(const QString &text, const QFont &font, const QColor &color, qreal lineSpacing,
              QWidget *parent);

    void setText(const QString &text);
    QString text() const { return m_text; }
    // Caps the width the text asks for (a measure of about 60–80 characters reads best).
    void setMaximumTextWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Layouts ask for the height at the same few widths many times over in one pass, and
    // wrapping the text again each time is the bulk of laying out a page.
    static constexpr std::size_t rememberedHeights = 4;
    struct Height {
        int width = -1;
        int height = 0;
    };

    qreal layOut(QTextLayout &layout, qreal width) const;
    void forgetMeasurements();

    QString m_text;
    const QFont m_font;
    const QColor m_color;
    const qreal m_lineSpacing;
    int m_maximumTextWidth = QWIDGETSIZE_MAX;
    mutable qreal m_naturalWidth = -1;
    mutable std::array<Height, rememberedHeights> m_heights{};
    mutable std::size_t m_nextHeight = 0;
    // The lines last wrapped, kept for painting at that width: the last width a layout asks
    // about is most often the one the paragraph is then given.
    mutable QTextLayout m_lines;
    mutable int m_linesWidth = -1;
};
