#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Follows the bytes of one connection from request to request, ahead of the HTTP parser, so
// that a request breaking a limit is refused on the byte that breaks it rather than after it
// has been read whole. It tells where each request ends and whether the connection stays open
// after its answer. A head that two readers could take in two ways is refused too: this one and
// the HTTP parser must find a request's end in one place, or one of them waits for a body the
// other thinks is over (a folded "Transfer-Encoding" announcing a chunk of 256 MB held a
// connection until its idle time).
class RequestFramer {
public:
    // The request line and header fields of every resource here fit in a few hundred bytes.
    static constexpr qsizetype maxHeadBytes = 32 * 1024;
    // Commands and control requests are a few dozen bytes. A chunked body counts as sent,
    // chunk sizes and line ends included, so that tiny chunks cannot multiply what is held.
    static constexpr qsizetype maxBodyBytes = 64 * 1024;

    enum class Refusal {
        none,
        headTooLarge, // 431
        bodyTooLarge, // 413
        upgrade,      // 400: the server speaks nothing but HTTP/1.1
        badLength,    // 400: where the body ends cannot be told, or is told twice
        folded,       // 400: a field continued on the next line (obsolete line folding)
        controlByte,  // 400: NUL or another control character in the head
        badField,     // 400: a field line that is not a name, a colon and a value
    };
    enum class AfterAnswer { keepOpen, close };

    struct Progress {
        // One entry for each request that ended in the bytes fed, in their order.
        QList<AfterAnswer> ended;
        Refusal refusal = Refusal::none;
    };

    // Takes the next bytes the client sent. After a refusal, or after a request that ends the
    // connection, further bytes are ignored.
    Progress feed(QByteArrayView bytes);

    // Part of a request has come, but not all of it.
    bool midRequest() const;

private:
    enum class State { head, body, chunkSize, chunkData, chunkDataEnd, trailer, done };

    qsizetype readHead(QByteArrayView bytes, Progress &progress);
    qsizetype readBody(QByteArrayView bytes, Progress &progress);
    qsizetype readChunkedLine(QByteArrayView bytes, Progress &progress);
    qsizetype readChunkData(QByteArrayView bytes);
    void headEnded(Progress &progress);
    void chunkedLineEnded(Progress &progress);
    void requestEnded(Progress &progress);
    bool countBodyBytes(qsizetype count);

    State m_state = State::head;
    Refusal m_refusal = Refusal::none;
    AfterAnswer m_afterAnswer = AfterAnswer::keepOpen;
    QByteArray m_head;         // the head so far, without the empty lines before it
    qsizetype m_headBytes = 0; // as sent, the empty lines before it included
    QByteArray m_line;         // a chunk size, a chunk's line end or a trailer line so far
    qsizetype m_bodyBytes = 0;
    qint64 m_remaining = 0; // of a body of known length, or of the current chunk
};
