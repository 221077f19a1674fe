/*
 * A circle widget whose colour can change after construction while its diameter cannot.
 */
#pragma once

#include <QColor>
#include <QWidget>

// A small filled circle: status lights and bullets.
class Dot : public QWidget {
    Q_OBJECT

public:
    Dot(qreal diameter, const QColor &color, QWidget *parent);

    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The constructor fixes the widget's size from this once.
    const qreal m_diameter;
    QColor m_color;
};
