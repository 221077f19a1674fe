#pragma once

#include "link/Pairing.h"

#include <optional>

// "pairing.json" in the data folder: which corvane this computer is paired with, by the id
// corvane gave the pairing, the name it knows this computer by and the certificate pinned. The
// token is not in it (TokenStore).
namespace PairingFile {

inline constexpr char16_t fileName[] = u"pairing.json";

// The pairing without its token; none when there is no file or it can't be read.
std::optional<Pairing> read();
bool write(const Pairing &pairing);
bool remove();

} // namespace PairingFile
