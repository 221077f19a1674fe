/*
 * Keeps the pairing as one JSON object with the certificate as PEM text. What write() stores,
 * read() checks again before handing it out; the token is left out on both ways.
 */
#include "store/PairingFile.h"

#include "store/DataFolder.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace PairingFile {

std::optional<Pairing> read()
{
    const std::optional<QByteArray> bytes = DataFolder::read(QString::fromUtf16(fileName));
    if (!bytes)
        return std::nullopt;
    // Bytes that are not a JSON object give an empty object here, so a damaged file ends at the id
    // check below as no pairing.
    const QJsonObject object = QJsonDocument::fromJson(*bytes).object();
    Pairing pairing;
    pairing.id = object.value(u"id"_s).toString();
    pairing.name = object.value(u"name"_s).toString();
    pairing.certificate = QSslCertificate(object.value(u"certificate"_s).toString().toLatin1());
    // A missing name is let through; without an id or a certificate that parses there is no
    // pairing.
    if (pairing.id.isEmpty() || pairing.certificate.isNull())
        return std::nullopt;
    return pairing;
}

bool write(const Pairing &pairing)
{
    const QJsonObject object{{u"id"_s, pairing.id},
                             {u"name"_s, pairing.name},
                             {u"certificate"_s, QString::fromLatin1(pairing.certificate.toPem())}};
    return DataFolder::replace(DataFolder::filePath(QString::fromUtf16(fileName)),
                               QJsonDocument(object).toJson(QJsonDocument::Indented));
}

bool remove()
{
    return DataFolder::remove(QString::fromUtf16(fileName));
}

} // namespace PairingFile
