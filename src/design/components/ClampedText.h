#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// Text that wraps onto at most a given number of lines, the last one ending in "…" when the
// text needs more. For a status that is usually short but may name a long reason: it never
// grows past its lines, and the whole text stays in its accessible name and tooltip.
class ClampedText : public QWidget {
    Q_OBJECT

public:
    ClampedText(const QString &text, const QFont &font, const QColor &color, int maxLines,
                QWidget *parent);

    QString text() const { return m_text; }
    // Repaints only when the text changed.
    void setText(const QString &text);
    // The lines as painted at the current width: the last of them cut with "…" when the text
    // runs on.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Lines {
        QStringList texts;
        bool cut = false;
    };
    Lines linesAt(int width) const;
    void updateToolTip();

    const QFont m_font;
    const QColor m_color;
    const int m_maxLines;
    QString m_text;
};
