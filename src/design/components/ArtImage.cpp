#include "ArtImage.h"

#include "Art.h"
#include "SB.h"

#include <QPainter>
#include <QtMath>

ArtImage::ArtImage(const QString &name, Mode mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
    , m_name(name)
    , m_pictureSize(Art::size(name))
{}

void ArtImage::setName(const QString &name)
{
    if (name == m_name && !m_pictureSize.isEmpty())
        return;
    const QSize pictureSize = Art::size(name);
    const bool sameName = name == m_name;
    m_name = name;
    if (sameName && pictureSize.isEmpty())
        return;
    const bool aspectChanged = pictureSize != m_pictureSize;
    m_pictureSize = pictureSize;
    m_image = QImage();
    m_loaded = false;
    m_scaled = QPixmap();
    if (aspectChanged)
        updateGeometry();
    update();
}

const QImage &ArtImage::picture()
{
    if (!m_loaded) {
        m_image = Art::image(m_name);
        m_loaded = true;
    }
    return m_image;
}

void ArtImage::setCornerRadius(qreal radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    m_scaled = QPixmap();
    update();
}

QSize ArtImage::sizeHint() const
{
    return m_pictureSize.isEmpty() ? QSize() : m_pictureSize;
}

QSize ArtImage::minimumSizeHint() const
{
    return {0, 0};
}

bool ArtImage::hasHeightForWidth() const
{
    return !m_pictureSize.isEmpty();
}

int ArtImage::heightForWidth(int width) const
{
    if (m_pictureSize.isEmpty())
        return -1;
    return qRound(qreal(width) * m_pictureSize.height() / m_pictureSize.width());
}

const QPixmap &ArtImage::scaled(qreal devicePixelRatio)
{
    const QSize device = (QSizeF(size()) * devicePixelRatio).toSize();
    if (!m_scaled.isNull() && m_scaled.size() == device
        && m_scaled.devicePixelRatio() == devicePixelRatio)
        return m_scaled;

    const Qt::AspectRatioMode aspect =
        m_mode == Mode::fit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding;
    const QImage picture = m_image.scaled(device, aspect, Qt::SmoothTransformation);
    QImage frame(device, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    {
        QPainter painter(&frame);
        if (m_radius > 0) {
            // The rounded shape is painted first and the picture kept only inside it, which
            // gives smooth corners where a clip path would leave them jagged.
            const qreal radius = m_radius * devicePixelRatio;
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(SB::white);
            painter.drawRoundedRect(QRectF(frame.rect()), radius, radius);
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        }
        painter.drawImage(QPointF((device.width() - picture.width()) / 2.0,
                                  (device.height() - picture.height()) / 2.0),
                          picture);
    }
    m_scaled = QPixmap::fromImage(frame);
    m_scaled.setDevicePixelRatio(devicePixelRatio);
    return m_scaled;
}

void ArtImage::paintEvent(QPaintEvent *)
{
    const bool missing = picture().isNull();
    QPainter painter(this);
    if (!missing) {
        painter.drawPixmap(0, 0, scaled(devicePixelRatioF()));
        return;
    }
    if (m_radius <= 0) {
        painter.fillRect(rect(), SB::navy3);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SB::navy3);
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}
