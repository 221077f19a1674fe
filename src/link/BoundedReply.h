#pragma once

#include <QByteArray>
#include <QObject>

#include <utility>

class QNetworkReply;

// Holds one reply to a deadline for its whole exchange and to a largest answer, and aborts it
// when it breaks either. Qt's transfer time-out restarts with every byte, so a server that
// trickles its answer keeps a request open for as long as it likes; and Qt keeps whatever
// arrives until it is read, so an answer that never ends takes all memory. The bound is the
// reply's child and goes with it.
class BoundedReply : public QObject {
public:
    enum class Breach { none, deadline, size };
    enum class Body { keep, drop }; // whether the answer's bytes are kept for reading

    struct Bounds {
        int deadlineMs = 0; // from the start of the request to the end of its answer
        qint64 maxBytes = 0;
        Body body = Body::keep;
    };

    // Starts the deadline at once: make the bound as the request is sent.
    BoundedReply(QNetworkReply &reply, const Bounds &bounds);

    const Bounds &bounds() const { return m_bounds; }
    // Which bound the reply broke; none when it finished of its own accord.
    Breach breach() const { return m_breach; }
    // The answer's bytes as they arrived, never more than maxBytes; empty when dropped.
    QByteArray takeBody() { return std::exchange(m_body, {}); }

private:
    void checkAnnouncedLength();
    void takeArrivedBytes();
    void abortFor(Breach breach);

    QNetworkReply &m_reply;
    const Bounds m_bounds;
    Breach m_breach = Breach::none;
    qint64 m_received = 0;
    QByteArray m_body;
};
