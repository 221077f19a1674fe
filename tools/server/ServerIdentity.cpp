#include "ServerIdentity.h"

#include "ServerFolder.h"
#include "pairing/Fingerprint.h"

#include <botan/auto_rng.h>
#include <botan/ec_group.h>
#include <botan/ecdsa.h>
#include <botan/pkcs8.h>
#include <botan/x509self.h>

#include <QFile>
#include <QSysInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// The certificate is the identity the app pins, not a statement a CA vouches for: it should
// outlive the server, and renewing it would mean pairing every computer again.
constexpr uint32_t validSeconds = 30u * 365 * 24 * 60 * 60;

// The name the app checks the certificate against, whatever address it reached the server by.
constexpr char certificateName[] = "corvane";

struct Pem {
    QByteArray key;
    QByteArray certificate;
};

Pem makeIdentity()
{
    Botan::AutoSeeded_RNG rng;
    const Botan::ECDSA_PrivateKey key(rng, Botan::EC_Group("secp256r1"));
    Botan::X509_Cert_Options options(certificateName, validSeconds);
    // Names a terminal's client (curl --cacert) may reach the server by on this computer.
    options.dns = certificateName;
    options.more_dns = {"localhost"};
    const std::string host = QSysInfo::machineHostName().toStdString();
    if (!host.empty() && host != "localhost")
        options.more_dns.insert(options.more_dns.end(), {host, host + ".local"});
    options.ip = "127.0.0.1";
    options.add_ex_constraint("PKIX.ServerAuth");
    const Botan::X509_Certificate certificate =
        Botan::X509::create_self_signed_cert(options, key, "SHA-256", rng);
    return {QByteArray::fromStdString(Botan::PKCS8::PEM_encode(key)),
            QByteArray::fromStdString(certificate.PEM_encode())};
}

} // namespace

std::variant<ServerIdentity, QString> ServerIdentity::loadOrCreate(const ServerFolder &folder)
{
    if (!folder.prepare())
        return u"can't make the data folder %1"_s.arg(folder.path());

    const QString keyName = QString::fromLatin1(keyFile);
    const QString certificateName = QString::fromLatin1(certificateFile);
    std::optional<QByteArray> keyPem = folder.read(keyName);
    std::optional<QByteArray> certificatePem = folder.read(certificateName);
    if (!keyPem && !certificatePem) {
        Pem made;
        try {
            made = makeIdentity();
        } catch (const std::exception &e) {
            return u"can't make a TLS identity (%1)"_s.arg(QString::fromUtf8(e.what()));
        }
        // The key first: a certificate without it would be a broken identity.
        if (!folder.write(keyName, made.key) || !folder.write(certificateName, made.certificate))
            return u"can't write the TLS identity into %1"_s.arg(folder.path());
        keyPem = made.key;
        certificatePem = made.certificate;
    }

    const QString unreadable =
        u"the TLS identity in %1 can't be read (%2); move %3 and %4 away to make a new one, "
        "then pair every computer again"_s;
    if (!keyPem || !certificatePem) {
        return unreadable.arg(folder.path(), u"one of its two files is missing"_s, keyName,
                              certificateName);
    }
    ServerIdentity identity;
    identity.key = QSslKey(*keyPem, QSsl::Ec);
    identity.certificate = QSslCertificate(*certificatePem);
    if (identity.key.isNull() || identity.certificate.isNull()) {
        return unreadable.arg(folder.path(), u"not a key and certificate in PEM form"_s, keyName,
                              certificateName);
    }
    identity.fingerprint = Fingerprint::of(identity.certificate.toDer());
    return identity;
}
