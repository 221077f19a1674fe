#pragma once

#include "Baseline.h"

#include <QColor>
#include <QFont>
#include <QWidget>

// One line of plain text whose digits all take the same width, so a figure that changes in
// place (a slider's value) keeps its length and does not jitter. Drawn at the leading edge.
class TabularLabel : public QWidget, public FirstBaseline {
    Q_OBJECT

public:
    TabularLabel(const QFont &font, const QColor &color, QWidget *parent);

    QString text() const { return m_text; }
    void setText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int firstBaseline() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QFont m_font;
    const QColor m_color;
    QString m_text;
};
