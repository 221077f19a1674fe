/*
 * Builds labels whose font, colour and wrapping are set in code, and updates their text without
 * needless work.
 */
#include "StyledText.h"

QLabel *styledText(const QString &text, const QFont &font, const QColor &color, QWidget *parent,
                   Wrap wrap)
{
    auto *label = new QLabel(parent);
    // Without this QLabel guesses the format, and text that looks like markup would be rendered as
    // such.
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
