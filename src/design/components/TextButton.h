#pragma once

#include "design/components/ShownText.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>

// A link-style button: its text alone, no frame. Underlined while the pointer is over it or it
// has keyboard focus, so it reads as clickable and shows where the focus is.
class TextButton : public QAbstractButton, public ShownText {
    Q_OBJECT

public:
    TextButton(const QString &text, const QFont &font, const QColor &color, QWidget *parent);

    QSize sizeHint() const override;
    QList<Piece> shownTexts() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    const QFont m_font;
    const QColor m_color;
    bool m_hovered = false;
};
