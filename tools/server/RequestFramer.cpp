/*
 * Follows the bytes of a connection far enough to know where each request ends, and refuses any
 * whose end two readers could place differently. feed() hands the bytes to the reader for the
 * current state; a head leads to a body of known length, to chunks or straight to the end of the
 * request. The state lives in the members, so a request may arrive in pieces of any size, and one
 * piece may hold several requests. The first refusal is final: after it, feed() reads nothing more
 * and keeps reporting it.
 */
#include "RequestFramer.h"

#include <QByteArrayList>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

using Refusal = RequestFramer::Refusal;

// What the head says about the connection and the body's length.
struct Head {
    QByteArray version;
    QByteArrayList connection; // the options of every Connection field, lower case
    bool upgrade = false;
    QByteArrayList codings; // every Transfer-Encoding value, lower case
    QByteArrayList lengths; // every Content-Length value
    Refusal refusal = Refusal::none;
};

// Splits a finished head into the few fields that matter for framing. It stops at the first
// malformed line, so the other members are only complete when `refusal` is none.
Head readFields(const QByteArray &head)
{
    Head fields;
    QByteArrayList lines = head.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    const QByteArrayList requestLine = lines.front().simplified().split(' ');
    // The last word of the request line: "GET /x HTTP/1.1" gives "HTTP/1.1".
    fields.version = requestLine.back();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        // The blank line that ends the head, and the empty piece that split() leaves after the
        // last line feed.
        if (line.isEmpty())
            continue;
        // A line that starts with a space or a tab continues the field before it for one
        // reader and stands alone for another.
        if (line.front() == ' ' || line.front() == '\t') {
            fields.refusal = Refusal::folded;
            return fields;
        }
        const qsizetype colon = line.indexOf(':');
        // "Transfer-Encoding : chunked" is that field to some readers and a field of another
        // name to others.
        if (colon <= 0 || line[colon - 1] == ' ' || line[colon - 1] == '\t') {
            fields.refusal = Refusal::badField;
            return fields;
        }
        const QByteArray name = line.first(colon).toLower();
        const QByteArray value = line.sliced(colon + 1).trimmed();
        // The field may be repeated and may hold a list, so "Keep-Alive, Upgrade" adds
        // "keep-alive" and "upgrade".
        if (name == "connection") {
            for (const QByteArray &option : value.toLower().split(','))
                fields.connection.append(option.trimmed());
        } else if (name == "upgrade") {
            fields.upgrade = true;
        } else if (name == "transfer-encoding") {
            fields.codings.append(value.toLower());
        } else if (name == "content-length") {
            fields.lengths.append(value);
        }
    }
    return fields;
}

// Tab, carriage return and line feed pass here, and readHead() checks where a carriage return
// stands. The cast keeps bytes from 0x80 up from counting as negative, and so as control bytes,
// where char is signed.
bool isControl(char c)
{
    const auto byte = uchar(c);
    return (byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte == 0x7F;
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Setting bit 0x20 turns an upper-case letter into its lower-case one: 'A' (0x41) becomes 'a'
    // (0x61).
    const char lower = char(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// A number of at most `limit` written in `base`, or `limit + 1` for any larger one; nothing when
// the text is not such a number.
std::optional<qint64> boundedNumber(QByteArrayView text, int base, qint64 limit)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        const int digit = digitValue(c);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        // Capped at every digit, so a long run of them can't overflow. With a limit of 100, "250"
        // goes 2, 25, then 250 capped to 101, and further digits leave it at 101.
        value = std::min(value * base + digit, limit + 1);
    }
    return value;
}

} // namespace

// Each pass hands the unread rest to one reader, which returns how much it took. Bytes after a
// request that closes the connection are not looked at.
RequestFramer::Progress RequestFramer::feed(QByteArrayView bytes)
{
    Progress progress;
    qsizetype at = 0;
    while (at < bytes.size() && m_refusal == Refusal::none && m_state != State::done) {
        const QByteArrayView rest = bytes.sliced(at);
        switch (m_state) {
        case State::head: at += readHead(rest, progress); break;
        case State::body: at += readBody(rest, progress); break;
        case State::chunkData: at += readChunkData(rest); break;
        case State::chunkSize:
        case State::chunkDataEnd:
        case State::trailer: at += readChunkedLine(rest, progress); break;
        case State::done: break;
        }
    }
    progress.refusal = m_refusal;
    return progress;
}

// False between requests and after the last one. Even a skipped blank line counts as a start,
// because m_headBytes has counted it.
bool RequestFramer::midRequest() const
{
    return m_state != State::done && (m_state != State::head || m_headBytes > 0);
}

qsizetype RequestFramer::readHead(QByteArrayView bytes, Progress &progress)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Counted before anything else, skipped line ends included, so a client can't send blank
        // lines without end.
        if (++m_headBytes > maxHeadBytes) {
            m_refusal = Refusal::headTooLarge;
            return i + 1;
        }
        const char c = bytes[i];
        // Line ends before a request line are allowed, as some clients send one after a body.
        if (m_head.isEmpty() && (c == '\r' || c == '\n'))
            continue;
        // A carriage return ends a line only together with the line feed after it.
        if (isControl(c) || (m_head.endsWith('\r') && c != '\n')) {
            m_refusal = Refusal::controlByte;
            return i + 1;
        }
        m_head.append(c);
        // Either line ending is accepted, so the blank line shows as two line feeds in a row, with
        // or without a carriage return between them.
        if (c == '\n' && (m_head.endsWith("\n\n") || m_head.endsWith("\n\r\n"))) {
            headEnded(progress);
            return i + 1;
        }
    }
    return bytes.size();
}

// Decides from the complete head how the body is framed. It leaves the state at head when it
// refuses, which does no harm as feed() then stops.
void RequestFramer::headEnded(Progress &progress)
{
    const Head head = readFields(m_head);
    if (head.refusal != Refusal::none) {
        m_refusal = head.refusal;
        return;
    }
    if (head.upgrade) {
        m_refusal = Refusal::upgrade;
        return;
    }
    // Chunked is the one coding a request may have, said once, and never beside a length.
    const bool chunked = !head.codings.isEmpty();
    // "gzip, chunked" is a single value that is not "chunked", and two fields of "chunked" make a
    // list of two, so both are refused.
    if (chunked && (head.codings != QByteArrayList{"chunked"} || !head.lengths.isEmpty())) {
        m_refusal = Refusal::badLength;
        return;
    }
    // HTTP/1.1 stays open unless told to close; any other version closes unless it asks for
    // keep-alive.
    const bool closes = head.connection.contains("close")
                        || (head.version != "HTTP/1.1" && !head.connection.contains("keep-alive"));
    m_afterAnswer = closes ? AfterAnswer::close : AfterAnswer::keepOpen;

    if (chunked) {
        m_state = State::chunkSize;
        return;
    }
    std::optional<qint64> length;
    for (const QByteArray &text : head.lengths) {
        // A list such as "5, 5" is refused because the comma is no digit, while two separate
        // fields that both say 5 are accepted.
        const std::optional<qint64> value = boundedNumber(text, 10, maxBodyBytes);
        // Two different lengths leave the body's end to whichever the reader believes.
        if (!value || (length && *value != *length)) {
            m_refusal = Refusal::badLength;
            return;
        }
        length = value;
    }
    // An oversized length arrives here as maxBodyBytes + 1 and is refused before any of the body
    // is read.
    if (!countBodyBytes(length.value_or(0)))
        return;
    // No body follows, so the request ends with its head; the body state is entered only with
    // bytes still to come.
    if (length.value_or(0) == 0) {
        requestEnded(progress);
        return;
    }
    m_remaining = *length;
    m_state = State::body;
}

// Takes no more than the body still lacks; what is left over belongs to the next request.
qsizetype RequestFramer::readBody(QByteArrayView bytes, Progress &progress)
{
    const qsizetype taken = qsizetype(std::min<qint64>(m_remaining, bytes.size()));
    m_remaining -= taken;
    if (m_remaining == 0)
        requestEnded(progress);
    return taken;
}

// The bytes were counted against the limit when the chunk's size was read, so they are not counted
// again here.
qsizetype RequestFramer::readChunkData(QByteArrayView bytes)
{
    const qsizetype taken = qsizetype(std::min<qint64>(m_remaining, bytes.size()));
    m_remaining -= taken;
    if (m_remaining == 0)
        m_state = State::chunkDataEnd;
    return taken;
}

// Gathers one line of chunk framing, which may be split over several calls. Its bytes count as
// body bytes, which bounds m_line and the trailer. "5\r\nhello\r\n0\r\n\r\n" counts 15: 3 for the
// size line, 5 for the data, 2 after it, 3 for the last chunk and 2 for the end.
qsizetype RequestFramer::readChunkedLine(QByteArrayView bytes, Progress &progress)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (!countBodyBytes(1))
            return i + 1;
        if (bytes[i] == '\n') {
            chunkedLineEnded(progress);
            return i + 1;
        }
        m_line.append(bytes[i]);
    }
    return bytes.size();
}

void RequestFramer::chunkedLineEnded(Progress &progress)
{
    // Empties m_line for the next line whatever becomes of this one.
    QByteArray line = std::exchange(m_line, {});
    if (line.endsWith('\r'))
        line.chop(1);
    switch (m_state) {
    case State::chunkSize: {
        const qsizetype extension = line.indexOf(';');
        // An extension after the semicolon is ignored: "1a;x=y" is a chunk of 26 bytes.
        const QByteArray digits = (extension < 0 ? line : line.first(extension)).trimmed();
        const std::optional<qint64> size = boundedNumber(digits, 16, maxBodyBytes);
        if (!size) {
            m_refusal = Refusal::badLength;
        } else if (*size == 0) {
            m_state = State::trailer;
        } else if (countBodyBytes(*size)) {
            m_remaining = *size;
            m_state = State::chunkData;
        }
        break;
    }
    // Only the line end may follow the data. Anything else means that the size and the data
    // disagree.
    case State::chunkDataEnd:
        if (line.isEmpty())
            m_state = State::chunkSize;
        else
            m_refusal = Refusal::badLength;
        break;
    // Trailer fields are dropped unread; the empty line after them ends the request.
    case State::trailer:
        if (line.isEmpty())
            requestEnded(progress);
        break;
    default: break;
    }
}

// Reports the finished request and clears the counters for the next. `ended` gains one entry for
// each request, in order, so a single feed() can report several.
void RequestFramer::requestEnded(Progress &progress)
{
    progress.ended.append(m_afterAnswer);
    m_state = m_afterAnswer == AfterAnswer::close ? State::done : State::head;
    m_head.clear();
    m_headBytes = 0;
    m_bodyBytes = 0;
    m_remaining = 0;
}

// Adds to the body's total and refuses once it passes the limit. On false the caller has to stop,
// as m_refusal is already set.
bool RequestFramer::countBodyBytes(qsizetype count)
{
    m_bodyBytes += count;
    if (m_bodyBytes <= maxBodyBytes)
        return true;
    m_refusal = Refusal::bodyTooLarge;
    return false;
}
