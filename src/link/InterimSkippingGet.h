#pragma once

#include "link/BoundedReply.h"
#include "link/HttpAnswer.h"

#include <QByteArray>
#include <QObject>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTimer>

#include <functional>

// A GET over a connection of its own that passes over the informational answers (1xx) a server
// may send ahead of its final one, as HTTP/1.1 says a client must. Qt 6.4's client takes such
// an answer (a 103 Early Hints) for the final one and drops the connection with the rest, so
// the link asks once more this way when it meets one. HTTP/1.1 over TLS with the request's own
// configuration (the pinned certificate, the name it must show) and its header fields (the
// token among them); the answer is read to its length, its last chunk or the end of the
// connection, and held to the same bounds as any answer of the link: every byte received,
// interim answers included, counts against the size, and the deadline is for the whole
// exchange.
class InterimSkippingGet : public QObject {
public:
    using Done = std::function<void(const HttpAnswer &)>;

    // Starts the GET and returns at once. `done` runs exactly once, later, on this thread;
    // the exchange is let go after it.
    static void start(const QNetworkRequest &request, const BoundedReply::Bounds &bounds,
                      Done done);

private:
    enum class Stage { status, fields, body, chunkSize, chunkData, chunkEnd, trailer };

    InterimSkippingGet(const QNetworkRequest &request, const BoundedReply::Bounds &bounds,
                       Done done);

    void sendRequest();
    void readArrived();
    // Each consumes what it can of m_pending; false when it needs more bytes.
    bool readLine(QByteArray &line);
    bool step();
    void headEnded();
    void finish();
    void fail(BoundedReply::Breach breach, const QString &why = {});

    const QNetworkRequest m_request;
    const BoundedReply::Bounds m_bounds;
    Done m_done;
    QSslSocket m_socket;
    QTimer m_deadline;
    QByteArray m_pending;
    qint64 m_received = 0;
    Stage m_stage = Stage::status;
    HttpAnswer m_answer;
    qint64 m_bodyLeft = -1; // of a length given or of the current chunk; -1 to the end
    bool m_finished = false;
};
