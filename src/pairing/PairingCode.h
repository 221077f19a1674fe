#pragma once

#include <QString>

#include <optional>

// The one-time code corvane-server prints for pairing: eight decimal digits, shown as two
// groups of four ("4821-3907") and typed with or without the dash.
namespace PairingCode {

inline constexpr int digits = 8;

// A fresh code, every value equally likely.
QString generate();
// "48213907" as "4821-3907".
QString shown(const QString &code);
// The eight digits of what the user typed: spaces and one dash between the groups are allowed.
std::optional<QString> read(const QString &typed);

} // namespace PairingCode
