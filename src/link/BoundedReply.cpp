#include "link/BoundedReply.h"

#include <QNetworkReply>
#include <QTimer>

namespace {

// The largest piece Qt's HTTP thread hands over at a time, so the reply itself never holds more
// than one such piece beside what this bound has taken.
constexpr qint64 pieceBytes = 64 * 1024;

} // namespace

BoundedReply::BoundedReply(QNetworkReply &reply, const Bounds &bounds)
    : QObject(&reply)
    , m_reply(reply)
    , m_bounds(bounds)
{
    reply.setReadBufferSize(pieceBytes);
    connect(&reply, &QNetworkReply::metaDataChanged, this, &BoundedReply::checkAnnouncedLength);
    connect(&reply, &QNetworkReply::readyRead, this, &BoundedReply::takeArrivedBytes);
    // Before the owner's own handler of finished, so that it finds every byte taken.
    connect(&reply, &QNetworkReply::finished, this, &BoundedReply::takeArrivedBytes);
    QTimer::singleShot(bounds.deadlineMs, Qt::PreciseTimer, this, [this] {
        if (!m_reply.isFinished())
            abortFor(Breach::deadline);
    });
}

void BoundedReply::checkAnnouncedLength()
{
    const QVariant length = m_reply.header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_bounds.maxBytes)
        abortFor(Breach::size);
}

void BoundedReply::takeArrivedBytes()
{
    const qint64 arrived = m_reply.bytesAvailable();
    if (arrived <= 0)
        return;
    if (m_received + arrived > m_bounds.maxBytes) {
        abortFor(Breach::size);
        return;
    }
    m_received += arrived;
    if (m_bounds.body == Body::keep)
        m_body += m_reply.readAll();
    else
        m_reply.skip(arrived);
}

void BoundedReply::abortFor(Breach breach)
{
    if (m_breach != Breach::none)
        return;
    m_breach = breach;
    m_body.clear();
    // A reply that broke its bound as it finished is not aborted, but its bytes are still
    // kept out.
    if (!m_reply.isFinished())
        m_reply.abort();
}
