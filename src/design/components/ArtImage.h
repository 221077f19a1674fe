#pragma once

#include <QImage>
#include <QWidget>

// A named picture from the app's artwork, scaled smoothly to the frame it is given; a navy
// placeholder over the whole frame while the picture is missing. Callers set the frame, and a
// corner radius where they want the picture clipped to a rounded rectangle. The picture is
// decoded when it is first painted, not when the view is made: pages that are never shown cost
// nothing, and start-up does not wait for pictures behind the one on screen. It is decoded at
// no more detail than the frame's device pixels can show.
class ArtImage : public QWidget {
    Q_OBJECT

public:
    enum class Mode {
        fit, // all of the picture, centred, the rest of the frame left clear
        fill // the frame covered, the picture cropped about its centre
    };

    ArtImage(const QString &name, Mode mode, QWidget *parent);

    // Starts decoding the picture a view of `frame` points at `devicePixelRatio` will paint,
    // on a worker thread, for a view about to be shown (see Art::prefetch).
    static void prefetch(const QString &name, Mode mode, QSize frame, qreal devicePixelRatio);

    // Looks the picture up again; a missing one is searched for afresh even under the same name.
    void setName(const QString &name);
    void setCornerRadius(qreal radius);

    // The picture's own size and aspect, when there is one.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The picture scaled and clipped for the current size at `devicePixelRatio`, made once
    // per size, ratio, picture and radius.
    const QImage &scaled(qreal devicePixelRatio);
    // The picture with at least `pixels` of detail where it has that much.
    const QImage &picture(QSize pixels);

    const Mode m_mode;
    QString m_name;
    QSize m_pictureSize;
    QImage m_image;
    bool m_loaded = false;
    qreal m_radius = 0;
    QImage m_scaled;
    QSize m_scaledFor;
    qreal m_scaledRatio = 0;
};
