/*
 * Runs the server's side of an SRP-6 exchange in which a computer proves that it knows the printed
 * code without sending it. start() needs an open code: it turns the code's verifier into a server
 * value and keeps the session as the one pending exchange. finish() takes that exchange out,
 * checks the certificate fingerprint and the client's proof against it, and on success registers
 * the derived token with the pairings. The code outlives a failed exchange while it has tries
 * left, so a client may start again with the same digits.
 */
#include "PairingService.h"

#include "ApiReply.h"
#include "ApiServer.h"
#include "ControlBody.h"
#include "Pairings.h"
#include "pairing/PairingCode.h"
#include "pairing/PairingProtocol.h"

#include <botan/bigint.h>
#include <botan/srp6.h>
#include <botan/system_rng.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

using Method = QHttpServerRequest::Method;
using Status = ApiReply::Status;
using namespace PairingProtocol;

// Copies into the vector type that the Botan calls here take.
std::vector<uint8_t> bytesOf(const QByteArray &bytes)
{
    return {bytes.begin(), bytes.end()};
}

// Big-endian bytes, padded with leading zeros to `width`: 258 at width 4 becomes 00 00 01 02.
QByteArray bytesOf(const Botan::BigInt &number, size_t width)
{
    const Botan::secure_vector<uint8_t> encoded = Botan::BigInt::encode_1363(number, width);
    return QByteArray(reinterpret_cast<const char *>(encoded.data()), qsizetype(encoded.size()));
}

// One answer whether no code was opened, or the last one expired, was used up or has already
// paired a computer.
QHttpServerResponse noCode()
{
    return ApiReply::error(Status::Gone, u"corvane-server has no pairing code open. Start it with "
                                         "--pair for a new one."_s);
}

} // namespace

// Salt and verifier belong to these digits, so openCode() replaces the whole object rather than a
// part of it.
struct PairingService::Code {
    QString digits;
    QByteArray salt;
    Botan::BigInt verifier;
    QDeadlineTimer expires;
    // Lowered in finish() only by a wrong proof; a malformed request or an exchange that is over
    // costs nothing.
    int triesLeft = codeTries;
};

// What start() has to keep for the finish() that answers it. It carries no code of its own:
// finish() takes the salt from m_code, which is why openCode() drops any exchange still pending.
struct PairingService::Exchange {
    QString id;
    // step1() leaves the server's private value in here and step2() needs it, so both must run on
    // the same object.
    Botan::SRP6_Server_Session srp;
    // The bytes as they were sent, since the proof covers them byte for byte.
    QByteArray serverPublic;
    QDeadlineTimer expires;
};

PairingService::PairingService(Pairings &pairings, QByteArray fingerprint)
    : m_pairings(pairings)
    , m_fingerprint(std::move(fingerprint))
{}

// Defined here, where Code and Exchange are complete types; the header only declares them, and
// unique_ptr can't delete an incomplete type.
PairingService::~PairingService() = default;

// The digits are returned for display and stay in memory with the code. What start() works from is
// the salt and the verifier made from them.
QString PairingService::openCode()
{
    auto code = std::make_unique<Code>();
    code->digits = PairingCode::generate();
    code->salt = randomBytes(saltBytes);
    code->verifier = Botan::generate_srp6_verifier(srpIdentity, code->digits.toStdString(),
                                                   bytesOf(code->salt), srpGroup, srpHash);
    code->expires = QDeadlineTimer(std::chrono::minutes(codeMinutes));
    m_code = std::move(code);
    // A pending exchange was begun with the old verifier, so its proof could not match the new
    // code and would only cost it a try.
    m_exchange.reset();
    return PairingCode::shown(m_code->digits);
}

// Expiry is noticed here rather than by a timer: a code that is too old or out of tries is
// destroyed on the next look. Any raw pointer to it taken before the call is valid only if the
// result is not null.
const PairingService::Code *PairingService::openCodeNow()
{
    if (m_code && (m_code->expires.hasExpired() || m_code->triesLeft <= 0))
        m_code.reset();
    return m_code.get();
}

// Both handlers capture `this`, so the service must live as long as the server can call them.
void PairingService::addRoutes(ApiServer &server)
{
    server.openRoute(Method::Post, u"/api/pair/v1/start"_s,
                     [this](const QHttpServerRequest &) { return start(); });
    server.openRoute(Method::Post, u"/api/pair/v1/finish"_s,
                     [this](const QHttpServerRequest &request) { return finish(request); });
}

// Needs nothing from the request. The count of tries stays with the code, so starting over does
// not win new ones.
QHttpServerResponse PairingService::start()
{
    const Code *code = openCodeNow();
    if (!code)
        return noCode();
    // One exchange at a time: a new one ends the last, whose proof can then never count.
    auto exchange = std::make_unique<Exchange>();
    exchange->id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Botan::BigInt serverPublic =
        exchange->srp.step1(code->verifier, srpGroup, srpHash, Botan::system_rng());
    // Written at its own length, without leading zeros. The client gets these bytes as text and
    // the transcript in finish() reuses them, so both sides hash the same form.
    exchange->serverPublic = bytesOf(serverPublic, serverPublic.bytes());
    exchange->expires = QDeadlineTimer(std::chrono::seconds(exchangeSeconds));
    const QJsonObject answer{{u"exchange"_s, exchange->id},
                             {u"salt"_s, QString::fromLatin1(toText(code->salt))},
                             {u"server_public"_s, QString::fromLatin1(toText(exchange->serverPublic))}};
    m_exchange = std::move(exchange);
    return ApiReply::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

// The order of the checks decides what a failure costs. Up to the exchange check nothing is used
// up; from there on the exchange is spent whatever the outcome, and only a wrong proof also costs
// a try.
QHttpServerResponse PairingService::finish(const QHttpServerRequest &request)
{
    const auto parsed = ControlBody::parse(request.body());
    const QString problem = u"Not a pairing request \u2014 %1."_s;
    if (const QString *why = std::get_if<QString>(&parsed))
        return ApiReply::error(Status::BadRequest, problem.arg(*why));
    const ControlBody &body = std::get<ControlBody>(parsed);
    const std::optional<QString> exchangeId = body.text("exchange");
    const QString name = cleanName(body.text("name").value_or(QString()));
    const std::optional<QByteArray> clientPublic =
        fromText(body.text("client_public").value_or(QString()).toLatin1());
    const std::optional<QByteArray> seenFingerprint =
        fromText(body.text("certificate_sha256").value_or(QString()).toLatin1());
    const std::optional<QByteArray> proof =
        fromText(body.text("client_proof").value_or(QString()).toLatin1());
    if (!exchangeId || !clientPublic || !seenFingerprint || !proof) {
        return ApiReply::error(Status::BadRequest,
                               problem.arg(u"expected exchange, name, client_public, "
                                           "certificate_sha256 and client_proof"_s));
    }
    // A missing name, or one that cleanName() leaves empty, gets its own message, unlike the other
    // fields.
    if (name.isEmpty())
        return ApiReply::error(Status::BadRequest, problem.arg(u"name: expected a name"_s));

    // Taken as a mutable pointer because triesLeft changes below. openCodeNow() may destroy the
    // code, but then it returns null and this pointer is not used.
    Code *code = m_code.get();
    if (!openCodeNow())
        return noCode();
    // Each exchange is answered once: a replayed or late proof finds none.
    if (!m_exchange || m_exchange->id != *exchangeId || m_exchange->expires.hasExpired()) {
        return ApiReply::error(Status::Conflict,
                               u"This pairing exchange is over. Start a new one."_s);
    }
    // Moved out before any proof is looked at, so every return below leaves m_exchange empty and
    // the client has to call start again.
    const std::unique_ptr<Exchange> exchange = std::move(m_exchange);
    // The client reports the certificate it saw. A mismatch ends here, before the proof is
    // checked, so it does not count as a wrong code.
    if (!sameSecret(*seenFingerprint, m_fingerprint)) {
        return ApiReply::error(Status::MisdirectedRequest,
                               u"The certificate this computer was shown is not corvane's: "
                               "something between them answered in its place. Nothing was "
                               "paired."_s);
    }

    Botan::SymmetricKey shared;
    // Botan throws when the client's public value is not acceptable, such as a multiple of the
    // group's prime, which would make the shared secret predictable.
    try {
        shared = exchange->srp.step2(Botan::BigInt(
            reinterpret_cast<const uint8_t *>(clientPublic->constData()), size_t(clientPublic->size())));
    } catch (const std::exception &) {
        return ApiReply::error(Status::BadRequest, problem.arg(u"client_public: out of range"_s));
    }
    const QByteArray secret(reinterpret_cast<const char *>(shared.begin()),
                            qsizetype(shared.length()));
    // Two results of one secret: the confirmation key serves the two proofs, and the token is what
    // the computer is registered with. The answer below does not carry the token.
    const Keys keys = derive(secret, code->salt);
    // Ties the proof to everything both sides saw, the chosen name included: a change to any of
    // these on the way makes the proof fail.
    const Transcript transcript{code->salt, *clientPublic, exchange->serverPublic, m_fingerprint,
                                name};
    if (!sameSecret(*proof, clientProof(keys.confirmation, transcript))) {
        // With five tries, four wrong proofs leave 4, 3, 2 and 1; the fifth brings the count to 0
        // and falls through to drop the code.
        if (--code->triesLeft > 0) {
            return ApiReply::error(Status::Forbidden,
                                   u"That is not the pairing code corvane-server printed. %1 "
                                   "more tries."_s.arg(code->triesLeft));
        }
        m_code.reset();
        std::fputs("corvane-server: the pairing code was wrong five times and is no longer "
                   "valid\n",
                   stderr);
        return ApiReply::error(Status::Forbidden,
                               u"That is not the pairing code corvane-server printed. It was "
                               "wrong five times and is no longer valid: start corvane-server "
                               "with --pair for a new one."_s);
    }

    // When the file can't be written the code stays open, so the same digits work again with a new
    // exchange.
    const std::optional<QString> id = m_pairings.add(name, keys.token);
    if (!id) {
        return ApiReply::error(Status::InternalServerError,
                               u"corvane-server could not write its pairings file."_s);
    }
    // The code has paired its one computer; a second one needs a new code.
    m_code.reset();
    std::fputs(qPrintable(u"corvane-server: paired %1 from %2\n"_s.arg(
                   name, request.remoteAddress().toString())),
               stderr);
    // The server's own proof is made from the confirmation key, so the client can tell that the
    // server knew the code too.
    const QJsonObject answer{
        {u"pairing"_s, *id},
        {u"server_proof"_s,
         QString::fromLatin1(toText(serverProof(keys.confirmation, *proof, m_fingerprint)))}};
    return ApiReply::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}
