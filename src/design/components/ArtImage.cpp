#include "design/components/ArtImage.h"

#include "design/Art.h"
#include "design/SB.h"

#include <QPainter>
#include <QtMath>

namespace {

Qt::AspectRatioMode aspectOf(ArtImage::Mode mode)
{
    return mode == ArtImage::Mode::fit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding;
}

// The pixels of the picture that a frame of `device` pixels shows.
QSize shownPixels(QSize picture, ArtImage::Mode mode, QSize device)
{
    return picture.scaled(device, aspectOf(mode));
}

} // namespace

void ArtImage::prefetch(const QString &name, Mode mode, QSize frame, qreal devicePixelRatio)
{
    const QSize device = (QSizeF(frame) * devicePixelRatio).toSize();
    Art::prefetch(name,
                  [mode, device](QSize picture) { return shownPixels(picture, mode, device); });
}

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
    m_scaled = QImage();
    if (aspectChanged)
        updateGeometry();
    update();
}

const QImage &ArtImage::picture(QSize pixels)
{
    // A frame that grew past the detail decoded so far asks for more; a picture that is
    // already whole has nothing more to give.
    const bool tooSmall =
        !m_image.isNull() && m_image.size() != m_pictureSize
        && (m_image.width() < pixels.width() || m_image.height() < pixels.height());
    if (!m_loaded || tooSmall) {
        m_image = Art::image(m_name, pixels);
        m_loaded = true;
        m_scaled = QImage();
    }
    return m_image;
}

void ArtImage::setCornerRadius(qreal radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    m_scaled = QImage();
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

const QImage &ArtImage::scaled(qreal devicePixelRatio)
{
    const QSize device = (QSizeF(size()) * devicePixelRatio).toSize();
    if (!m_scaled.isNull() && m_scaledFor == device && m_scaledRatio == devicePixelRatio)
        return m_scaled;
    m_scaledFor = device;
    m_scaledRatio = devicePixelRatio;

    // A picture decoded at just the frame's size is drawn as it is, without a copy.
    const QImage picture = m_image.scaled(device, aspectOf(m_mode), Qt::SmoothTransformation);
    if (m_radius <= 0) {
        m_scaled = picture;
    } else {
        // The rounded shape is painted first and the picture kept only inside it, which gives
        // smooth corners where a clip path would leave them jagged.
        m_scaled = QImage(device, QImage::Format_ARGB32_Premultiplied);
        m_scaled.fill(Qt::transparent);
        QPainter painter(&m_scaled);
        const qreal radius = m_radius * devicePixelRatio;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(SB::white);
        painter.drawRoundedRect(QRectF(m_scaled.rect()), radius, radius);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.drawImage(QPointF((device.width() - picture.width()) / 2.0,
                                  (device.height() - picture.height()) / 2.0),
                          picture);
    }
    return m_scaled;
}

void ArtImage::paintEvent(QPaintEvent *)
{
    const qreal dpr = devicePixelRatioF();
    const QSize device = (QSizeF(size()) * dpr).toSize();
    const bool missing = picture(shownPixels(m_pictureSize, m_mode, device)).isNull();
    QPainter painter(this);
    if (!missing) {
        // Centred, one image pixel to a device pixel; the frame clips what a filled picture has
        // beyond it. The picture keeps the density it was decoded with: setting another would
        // copy a picture the artwork cache shares.
        const QImage &shown = scaled(dpr);
        const QSizeF shownSize = QSizeF(shown.size()) / dpr;
        painter.drawImage(QRectF(QPointF((width() - shownSize.width()) / 2.0,
                                         (height() - shownSize.height()) / 2.0),
                                 shownSize),
                          shown);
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
