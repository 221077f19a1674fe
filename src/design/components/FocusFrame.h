#pragma once

#include <QPointer>
#include <QWidget>

// The focus ring round a widget that has no room of its own for one, such as a pane whose text
// runs to its edges: drawn on `host`, an ancestor with room round the widget, over everything
// else there, while the widget has the keyboard focus. It follows the widget as the layout
// moves it and takes no clicks.
class FocusFrame : public QWidget {
    Q_OBJECT

public:
    FocusFrame(QWidget *target, QWidget *host, qreal radius);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QPointer<QWidget> m_target;
    const qreal m_radius;
};
