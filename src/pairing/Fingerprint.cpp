/*
 * Hashes certificate bytes with SHA-256 and formats the raw digest for reading; the short form is
 * cut before formatting, so no pair is split.
 */
#include "pairing/Fingerprint.h"

#include <QCryptographicHash>

namespace Fingerprint {

QByteArray of(QByteArrayView certificateDer)
{
    return QCryptographicHash::hash(certificateDer, QCryptographicHash::Sha256);
}

QString text(QByteArrayView fingerprint)
{
    return QString::fromLatin1(fingerprint.toByteArray().toHex(':').toUpper());
}

QString shortText(QByteArrayView fingerprint)
{
    return text(fingerprint.first(std::min<qsizetype>(3, fingerprint.size()))) + u'\u2026';
}

} // namespace Fingerprint
