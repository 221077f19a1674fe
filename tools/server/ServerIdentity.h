#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <variant>

class ServerFolder;

// corvane-server's TLS identity: an ECDSA P-256 key and a certificate signed by it, made at the
// first start and kept 0600 in the data folder. The app pins the certificate when it pairs, so
// a new identity makes every paired computer refuse the server until it pairs again; one that
// can't be read is reported, never replaced silently.
struct ServerIdentity {
    static constexpr char keyFile[] = "key.pem";
    static constexpr char certificateFile[] = "certificate.pem";

    QSslKey key;
    QSslCertificate certificate;
    QByteArray fingerprint; // SHA-256 of the certificate's DER

    // The identity in the folder, made there first when the folder holds none; otherwise why it
    // can't be had.
    static std::variant<ServerIdentity, QString> loadOrCreate(const ServerFolder &folder);
};
