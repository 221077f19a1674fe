#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The parts of pairing that the app and corvane-server must compute alike. The exchange is
// SRP-6a (RFC 5054) from the pairing code, in the 3072-bit group with SHA-256, as Botan runs
// it; from its shared secret both sides derive a key for the two proofs and the token. Each
// proof covers the SHA-256 fingerprint of the TLS certificate as its side saw it, so a relay
// that shows the app a certificate of its own cannot make either proof come out right.
namespace PairingProtocol {

// Botan's names of the group and the hash.
inline constexpr char srpGroup[] = "modp/srp/3072";
inline constexpr char srpHash[] = "SHA-256";
// SRP's user name: there is one code at a time, so nothing is named by it.
inline constexpr char srpIdentity[] = "corvane";

inline constexpr qsizetype tokenBytes = 32;
inline constexpr qsizetype saltBytes = 16;
// A computer's name as it appears in the log and on corvane-server's terminal.
inline constexpr qsizetype maxNameLength = 64;

struct Keys {
    QByteArray confirmation; // keys the two proofs
    QByteArray token;        // the bearer credential from now on; never sent while pairing
};

// Both keys from the exchange's shared secret, with HKDF-SHA-256 under the exchange's salt.
Keys derive(QByteArrayView sharedSecret, QByteArrayView salt);

// What both proofs are computed over: the exchange as both sides had it.
struct Transcript {
    QByteArray salt;
    QByteArray clientPublic; // A
    QByteArray serverPublic; // B
    QByteArray fingerprint;  // SHA-256 of the server's certificate, as this side saw it
    QString name;            // the computer's name, as the app sent it
};

// The app's proof that it knows the code, and corvane's answer that it does too.
QByteArray clientProof(QByteArrayView confirmationKey, const Transcript &transcript);
QByteArray serverProof(QByteArrayView confirmationKey, QByteArrayView clientProof,
                       QByteArrayView fingerprint);

// Compares secrets in a time that does not depend on where they differ.
bool sameSecret(QByteArrayView a, QByteArrayView b);

// Binary values on the wire: base64url without padding. Decoding refuses anything else.
QByteArray toText(QByteArrayView bytes);
std::optional<QByteArray> fromText(QByteArrayView text);

// The token as it is sent in "Authorization: Bearer …", and as the app keeps it.
QByteArray bearer(QByteArrayView token);
// The raw token of an Authorization header, when the header is a bearer token of the right size.
std::optional<QByteArray> tokenOfHeader(QByteArrayView authorization);
// What corvane-server keeps of a token: its SHA-256, in hexadecimal.
QByteArray tokenHash(QByteArrayView token);

// Fresh random bytes from the operating system's generator.
QByteArray randomBytes(qsizetype count);

// A name fit for the log and a terminal: control characters dropped, spaces folded, cut to
// maxNameLength; empty when nothing is left.
QString cleanName(const QString &name);

} // namespace PairingProtocol
