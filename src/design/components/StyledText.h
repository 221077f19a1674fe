#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

// A line or paragraph of text in one of the design's styles. Always plain text: names that
// come from the server (cameras, visitors) are shown exactly as written, never read as markup.
enum class Wrap { no, yes };

QLabel *styledText(const QString &text, const QFont &font, const QColor &color, QWidget *parent,
                   Wrap wrap = Wrap::no);

// Updates a label's text only when it changed, so a tick that changes nothing repaints nothing.
void setTextIfChanged(QLabel *label, const QString &text);
