/*
 * Pairs this computer with a server through a password-authenticated key agreement (SRP-6) over a
 * TLS connection whose certificate is not yet known. The entry function checks address, code and
 * name, then starts an object that posts "start", computes keys and a proof from the answer, posts
 * "finish" and checks the server's proof in turn. The certificate, keys and proof kept from the
 * first answer are what the second is judged against, so the steps can't be reordered. Every path
 * ends in one result: a pairing holding the certificate and token, or a failure with a sentence to
 * show.
 */
#include "link/PairingExchange.h"

#include "link/BoundedReply.h"
#include "link/LinkNetwork.h"
#include "link/LinkRequest.h"
#include "link/ServerAddress.h"
#include "pairing/Fingerprint.h"
#include "pairing/PairingCode.h"
#include "pairing/PairingProtocol.h"

#include <botan/bigint.h>
#include <botan/srp6.h>
#include <botan/system_rng.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>

using namespace Qt::Literals::StringLiterals;

namespace {

using Failure = PairingExchange::Failure;
using Kind = Failure::Kind;
using namespace PairingProtocol;

// SRP on corvane's side takes milliseconds; the rest is the network's.
constexpr BoundedReply::Bounds answerBounds{
    .deadlineMs = 10000, .maxBytes = 64 * 1024, .body = BoundedReply::Body::keep};

// What one request of the exchange came back with.
struct Answer {
    // Empty when the answer was not a JSON object, so a malformed body shows up as missing fields
    // in the step that reads it.
    QJsonObject body;
    QSslCertificate certificate;
};

// Turns a status other than 200 into a failure; `where` is used only in the default sentence, so
// the other cases may be given an empty one.
Failure refusal(int status, const QString &where)
{
    switch (status) {
    case 403:
        return {Kind::wrongCode, u"That is not the pairing code corvane printed."_s};
    case 410:
        return {Kind::noCode, u"corvane has no pairing code open: ask it for a new one "
                              "(corvane-server --pair)."_s};
    case 409:
        return {Kind::refused, u"The pairing took too long; try again."_s};
    case 421:
        return {Kind::impostor, u"Something between this computer and corvane answered in its "
                                "place, so nothing was paired."_s};
    default:
        return {Kind::refused, u"%1 refused to pair (status %2)."_s.arg(where).arg(status)};
    }
}

// Borrows the 421 sentence, so an impostor found here reads the same as one the server reports.
Failure impostor()
{
    return refusal(421, {});
}

// The encoding is big-endian without leading zero bytes, so its length can vary from one exchange
// to the next.
QByteArray bytesOf(const Botan::BigInt &number)
{
    const std::vector<uint8_t> encoded = Botan::BigInt::encode(number);
    return QByteArray(reinterpret_cast<const char *>(encoded.data()), qsizetype(encoded.size()));
}

Botan::BigInt numberOf(const QByteArray &bytes)
{
    return Botan::BigInt(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

// A missing key, or a value that is not a string, reaches fromText as empty text.
std::optional<QByteArray> binary(const QJsonObject &object, const QString &key)
{
    return fromText(object.value(key).toString().toLatin1());
}

// The exchange's two steps, one after the other; it deletes itself once `done` has run.
class Exchange : public QObject {
public:
    // m_where is built from m_base, not from the moved-from parameter, so m_base must stay
    // declared before it. As a child of the application, an exchange still under way goes with it.
    Exchange(QUrl base, QString code, QString name, std::function<void(PairingExchange::Result)> done)
        : QObject(QCoreApplication::instance())
        // A manager of its own: Qt would hand a connection made here, with no pin, to a later
        // pinned request for the same host and port, and the other way round.
        , m_network(LinkNetwork::make(this))
        , m_base(std::move(base))
        , m_where(m_base.host() + u':' + QString::number(m_base.port()))
        , m_code(std::move(code))
        , m_name(std::move(name))
        , m_done(std::move(done))
    {}

    void begin()
    {
        post(u"start"_s, QJsonObject{}, [this](const Answer &answer) { started(answer); });
    }

private:
    void post(const QString &resource, const QJsonObject &body,
              std::function<void(const Answer &)> next)
    {
        // The base ends in "/api/app/v1/", so "../../pair/v1/start" resolves to
        // "/api/pair/v1/start". Without the base's trailing slash it would climb one level too
        // far.
        QNetworkRequest request =
            LinkRequest::unpinned(m_base.resolved(QUrl(u"../../pair/v1/"_s + resource)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
        QNetworkReply *reply = m_network->post(
            request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        // The bounds hold for each request, so the two together may take up to about 20 s.
        auto *bound = new BoundedReply(*reply, answerBounds); // the reply's child
        connect(reply, &QNetworkReply::finished, this, [this, reply, bound, next] {
            reply->deleteLater();
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // The reply's error is not tested, because Qt also sets one for a 4xx, whose status
            // refusal() needs. A breach is tested as well, since the status can arrive before the
            // body runs past its bounds.
            if (!status.isValid() || bound->breach() != BoundedReply::Breach::none) {
                const QString why = bound->breach() == BoundedReply::Breach::none
                                        ? reply->errorString()
                                        : u"it did not answer in time"_s;
                end(Failure{Kind::noAnswer,
                            u"corvane did not answer at %1 (%2)."_s.arg(m_where, why)});
                return;
            }
            // Redirects are not followed, so a 302 ends here too, as "refused to pair (status
            // 302)".
            if (status.toInt() != 200) {
                end(refusal(status.toInt(), m_where));
                return;
            }
            next({QJsonDocument::fromJson(bound->takeBody()).object(),
                  reply->sslConfiguration().peerCertificate()});
        });
    }

    void started(const Answer &answer)
    {
        const std::optional<QByteArray> salt = binary(answer.body, u"salt"_s);
        const std::optional<QByteArray> serverPublic = binary(answer.body, u"server_public"_s);
        const QString exchange = answer.body.value(u"exchange"_s).toString();
        if (answer.certificate.isNull() || !salt || !serverPublic || exchange.isEmpty()) {
            end(Failure{Kind::refused, u"%1 did not answer as corvane does."_s.arg(m_where)});
            return;
        }
        m_certificate = answer.certificate;
        const QByteArray fingerprint = Fingerprint::of(m_certificate.toDer());

        // Botan throws when the server's public value is out of range for the group; that becomes
        // an ordinary failure instead of escaping into Qt's event loop.
        std::pair<Botan::BigInt, Botan::SymmetricKey> agreed;
        try {
            agreed = Botan::srp6_client_agree(
                srpIdentity, m_code.toStdString(), srpGroup, srpHash,
                std::vector<uint8_t>(salt->begin(), salt->end()), numberOf(*serverPublic),
                Botan::system_rng());
        } catch (const std::exception &) {
            end(Failure{Kind::refused, u"%1 did not answer as corvane does."_s.arg(m_where)});
            return;
        }
        const QByteArray clientPublic = bytesOf(agreed.first);
        const QByteArray secret(reinterpret_cast<const char *>(agreed.second.begin()),
                                qsizetype(agreed.second.length()));
        m_keys = derive(secret, *salt);
        // Binds the proof to both public values, the certificate seen here and the name. It is
        // kept because the server's proof is computed over it.
        m_proof = clientProof(m_keys.confirmation,
                              {*salt, clientPublic, *serverPublic, fingerprint, m_name});
        // The values sent must be the very bytes the proof was made from, hence the same variables
        // in both.
        const QJsonObject finish{
            {u"exchange"_s, exchange},
            {u"name"_s, m_name},
            {u"client_public"_s, QString::fromLatin1(toText(clientPublic))},
            {u"certificate_sha256"_s, QString::fromLatin1(toText(fingerprint))},
            {u"client_proof"_s, QString::fromLatin1(toText(m_proof))},
        };
        post(u"finish"_s, finish, [this](const Answer &answer) { finished(answer); });
    }

    void finished(const Answer &answer)
    {
        // Both requests must have met the same certificate: it is the one the proofs cover.
        if (answer.certificate != m_certificate) {
            end(impostor());
            return;
        }
        const std::optional<QByteArray> proof = binary(answer.body, u"server_proof"_s);
        const QByteArray expected =
            serverProof(m_keys.confirmation, m_proof, Fingerprint::of(m_certificate.toDer()));
        const QString id = answer.body.value(u"pairing"_s).toString();
        // `!proof` comes first because the comparison dereferences it.
        if (!proof || !sameSecret(*proof, expected) || id.isEmpty()) {
            end(impostor());
            return;
        }
        // The token leaves the exchange only here, after the server's proof has matched.
        end(Pairing{id, m_name, m_certificate, m_keys.token});
    }

    // Callers return straight after this, so `done` runs once. deleteLater waits for the event
    // loop, which keeps the object alive while `done` runs.
    void end(PairingExchange::Result result)
    {
        const std::function<void(PairingExchange::Result)> done = std::move(m_done);
        deleteLater();
        if (done)
            done(std::move(result));
    }

    QNetworkAccessManager *const m_network;
    const QUrl m_base;
    const QString m_where;
    const QString m_code;
    const QString m_name;
    std::function<void(PairingExchange::Result)> m_done;
    QSslCertificate m_certificate;
    Keys m_keys;
    QByteArray m_proof;
};

} // namespace

namespace PairingExchange {

// Bad input is reported before this returns, the address first, then the code, then the name;
// otherwise `done` runs later from the event loop.
void run(const QString &host, qint64 port, const QString &code, const QString &name,
         std::function<void(Result)> done)
{
    const std::optional<QUrl> base = ServerAddress::base(host, port);
    const std::optional<QString> digits = PairingCode::read(code);
    const QString clean = cleanName(name);
    std::optional<Failure> failure;
    if (!base) {
        // Filled in only because ServerAddress::problem takes a whole Settings.
        Settings settings;
        settings.host = host;
        settings.port = port;
        failure = Failure{Kind::badAddress, ServerAddress::problem(settings)};
    } else if (!digits) {
        failure = Failure{Kind::wrongCode, u"A pairing code is eight digits, such as 4821-3907."_s};
    } else if (clean.isEmpty()) {
        failure = Failure{Kind::refused, u"Give this computer a name for corvane's log."_s};
    }
    if (failure) {
        if (done)
            done(*failure);
        return;
    }
    (new Exchange(*base, *digits, clean, std::move(done)))->begin();
}

} // namespace PairingExchange
