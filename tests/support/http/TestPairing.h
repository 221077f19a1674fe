#pragma once

#include "link/Pairing.h"

#include <QSslCertificate>

using namespace Qt::Literals::StringLiterals;

// A pairing such as the exchange leaves, pinned to a test server's certificate, with the token
// the server knows (corvane-server's from --token-for) or one made up for the test.
inline Pairing pairingWith(const QSslCertificate &certificate,
                           const QByteArray &token = QByteArray(32, 'k'))
{
    return Pairing{u"11111111-2222-4333-8444-555555555555"_s, u"Test computer"_s, certificate,
                   token};
}
