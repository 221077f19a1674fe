/*
 * Derives pairing's keys, computes its proofs, and encodes, parses and hashes its tokens. The
 * client's proof is a MAC over the whole transcript; the server's is a MAC over that proof and the
 * fingerprint, so it covers the transcript indirectly. Both sides must arrive at the same bytes,
 * which makes the labels, the roles, the order of the parts and their length encoding part of the
 * protocol: a change on one side alone makes the proofs differ.
 */
#include "pairing/PairingProtocol.h"

#include <botan/hash.h>
#include <botan/kdf.h>
#include <botan/mac.h>
#include <botan/mem_ops.h>
#include <botan/system_rng.h>

#include <QCryptographicHash>

#include <array>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

const auto *bytesOf(QByteArrayView view)
{
    return reinterpret_cast<const uint8_t *>(view.data());
}

// The label is HKDF's info input: one secret and salt under two labels give two independent keys.
// Both come out tokenBytes long.
QByteArray hkdf(QByteArrayView secret, QByteArrayView salt, std::string_view label)
{
    const std::unique_ptr<Botan::KDF> kdf = Botan::KDF::create_or_throw("HKDF(SHA-256)");
    const Botan::secure_vector<uint8_t> key =
        kdf->derive_key(size_t(PairingProtocol::tokenBytes), bytesOf(secret), size_t(secret.size()),
                        bytesOf(salt), size_t(salt.size()),
                        reinterpret_cast<const uint8_t *>(label.data()), label.size());
    return QByteArray(reinterpret_cast<const char *>(key.data()), qsizetype(key.size()));
}

// Each part goes in with its length in front, so no two transcripts run together alike.
class Mac {
public:
    Mac(QByteArrayView key, std::string_view role)
        : m_mac(Botan::MessageAuthenticationCode::create_or_throw("HMAC(SHA-256)"))
    {
        // The role goes in before any other part, so a client's proof can't pass for a server's
        // under the same key.
        m_mac->set_key(bytesOf(key), size_t(key.size()));
        add(QByteArrayView(role.data(), qsizetype(role.size())));
    }

    Mac &add(QByteArrayView part)
    {
        const auto size = uint32_t(part.size());
        // Big-endian on every machine: a 32-byte part is preceded by 00 00 00 20.
        const std::array<uint8_t, 4> length{uint8_t(size >> 24), uint8_t(size >> 16),
                                            uint8_t(size >> 8), uint8_t(size)};
        m_mac->update(length.data(), length.size());
        m_mac->update(bytesOf(part), size_t(part.size()));
        return *this;
    }

    QByteArray result()
    {
        // final() also clears the message, role included, so one object serves for one proof.
        const Botan::secure_vector<uint8_t> tag = m_mac->final();
        return QByteArray(reinterpret_cast<const char *>(tag.data()), qsizetype(tag.size()));
    }

private:
    std::unique_ptr<Botan::MessageAuthenticationCode> m_mac;
};

constexpr auto base64url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

} // namespace

namespace PairingProtocol {

Keys derive(QByteArrayView sharedSecret, QByteArrayView salt)
{
    return {hkdf(sharedSecret, salt, "corvane pairing confirmation v1"),
            hkdf(sharedSecret, salt, "corvane pairing token v1")};
}

QByteArray clientProof(QByteArrayView confirmationKey, const Transcript &transcript)
{
    return Mac(confirmationKey, "client")
        .add(transcript.salt)
        .add(transcript.clientPublic)
        .add(transcript.serverPublic)
        .add(transcript.fingerprint)
        .add(transcript.name.toUtf8())
        .result();
}

QByteArray serverProof(QByteArrayView confirmationKey, QByteArrayView clientProof,
                       QByteArrayView fingerprint)
{
    return Mac(confirmationKey, "server").add(clientProof).add(fingerprint).result();
}

bool sameSecret(QByteArrayView a, QByteArrayView b)
{
    // The comparison takes one size for both, so the lengths must agree first; unequal lengths
    // return at once.
    return a.size() == b.size() && Botan::constant_time_compare(bytesOf(a), bytesOf(b), size_t(a.size()));
}

QByteArray toText(QByteArrayView bytes)
{
    return bytes.toByteArray().toBase64(base64url);
}

std::optional<QByteArray> fromText(QByteArrayView text)
{
    // Padding, white space or the other alphabet would let two texts stand for one value.
    for (const char c : text) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
                             || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!allowed)
            return std::nullopt;
    }
    QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        text.toByteArray(), base64url | QByteArray::AbortOnBase64DecodingErrors);
    // Encoding the result again refuses stray low bits in the last character: "AA" and "AB" both
    // stand for a single zero byte, and only "AA" is accepted.
    if (!decoded || toText(*decoded) != text)
        return std::nullopt;
    return std::move(*decoded);
}

QByteArray bearer(QByteArrayView token)
{
    return "Bearer "_ba + toText(token);
}

std::optional<QByteArray> tokenOfHeader(QByteArrayView authorization)
{
    constexpr QByteArrayView scheme = "bearer ";
    // The length check also keeps first() within the header. Only the scheme ignores case; the
    // token's text does not.
    if (authorization.size() <= scheme.size()
        || authorization.first(scheme.size()).compare(scheme, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    std::optional<QByteArray> token = fromText(authorization.sliced(scheme.size()).trimmed());
    if (!token || token->size() != tokenBytes)
        return std::nullopt;
    return token;
}

QByteArray tokenHash(QByteArrayView token)
{
    // Taken over the raw token, not its base64url text, so a header must go through
    // tokenOfHeader() first.
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}

QByteArray randomBytes(qsizetype count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    Botan::system_rng().randomize(reinterpret_cast<uint8_t *>(bytes.data()), size_t(count));
    return bytes;
}

QString cleanName(const QString &name)
{
    QString clean;
    for (const QChar c : name) {
        // Tabs and line feeds are control characters, so they vanish instead of becoming spaces:
        // "a", tab, "b" gives "ab". A no-break space does become a plain one.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            continue;
        clean.append(c.isSpace() ? QChar(u' ') : c);
    }
    clean = clean.simplified();
    // Cut after folding, so that dropped characters don't count towards the limit; the last trim
    // removes a space the cut may have left at the end.
    if (clean.size() > maxNameLength) {
        clean.truncate(maxNameLength);
        // A pair of UTF-16 halves is not cut in two.
        if (clean.back().isHighSurrogate())
            clean.chop(1);
        clean = clean.trimmed();
    }
    return clean;
}

} // namespace PairingProtocol
