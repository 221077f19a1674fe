#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// Whether a camera is live, as a small capsule over its snapshot: a teal dot and "LIVE", or a
// red dot and "OFFLINE", in light letters on translucent navy; a muted dot and "NOT CONNECTED"
// while the app has no live picture from the server to tell.
//
//   ╭ 8 ● 6 LIVE 8 ╮  5 above and below
class CameraStatusPill : public QWidget {
    Q_OBJECT

public:
    explicit CameraStatusPill(QWidget *parent);

    void setOnline(bool online);
    // False while nothing live is known of the camera (linked mode, no state from the server
    // yet or none for a while).
    void setKnown(bool known);
    QString text() const;
    QColor dotColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QFont m_font;
    bool m_online = true;
    bool m_known = true;
};
