#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A certificate's SHA-256 fingerprint: what pairing binds and what the app pins.
namespace Fingerprint {

// Of the certificate's DER bytes.
QByteArray of(QByteArrayView certificateDer);
// "55:67:9A:…" in full, upper-case pairs.
QString text(QByteArrayView fingerprint);
// The first three pairs and "…": enough to tell two certificates apart in a sentence.
QString shortText(QByteArrayView fingerprint);

} // namespace Fingerprint
