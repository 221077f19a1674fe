#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Where the pairing's token lives: the desktop's Secret Service, through QtKeychain (never its
// own plain-file fallback), under the pairing's id. Only where no Secret Service answers does it
// go to "pairing-token" in the data folder, 0600 in the 0700 folder: its mode is all that
// protects it, since a key to encrypt it would have to lie beside it. Every call is
// asynchronous; `done` runs once, on the main thread.
namespace TokenStore {

enum class Place { secretService, file };

inline constexpr char16_t fileName[] = u"pairing-token";

// The token kept for this pairing; none when neither place holds one.
void read(const QString &pairingId, std::function<void(std::optional<QByteArray>)> done);
// Keeps the token, in the Secret Service if it takes it; where it went, or none when neither
// place could keep it (the user refused the Secret Service, and the file could not be written).
void write(const QString &pairingId, const QByteArray &token,
           std::function<void(std::optional<Place>)> done);
// Removes the token from both places.
void erase(const QString &pairingId, std::function<void()> done);

} // namespace TokenStore
