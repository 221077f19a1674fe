#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QString>

// What this computer holds of its pairing with corvane: the certificate corvane showed when
// they paired, which every later connection must show again, and the token both sides derived,
// which every request carries. Only the link and the store's keepers see the token.
struct Pairing {
    QString id;   // corvane's name for this pairing (its --revoke takes it)
    QString name; // this computer's name, as corvane shows it in the log
    QSslCertificate certificate;
    QByteArray token; // 32 bytes

    friend bool operator==(const Pairing &, const Pairing &) = default;
};
