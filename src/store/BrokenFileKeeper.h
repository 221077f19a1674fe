#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>

// A data file that fails to decode gives way to its fallback (the defaults, the demo history),
// and the next save replaces it. Before that can happen its bytes are kept beside it as
// "<file>.broken-yyyyMMdd-HHmmss", so a file cut short by another program or mistyped by hand
// can still be mended. One line on stderr says where it went.
namespace BrokenFileKeeper {

inline constexpr QStringView copyMarker = u".broken-";
// Local time, so the name matches the clock the user remembers the trouble by.
inline constexpr QStringView stampFormat = u"yyyyMMdd-HHmmss";
// Copies of one file beyond these, oldest first, are removed.
inline constexpr int keptCopies = 5;

// Keeps `bytes`, read from `fileName` in the data folder at `foundAt`, as its newest copy. A
// second breakage within the same second gets "-2", "-3"… after the time; bytes equal to the
// newest copy's (a settings file still broken at the next start) are not kept twice.
void keep(const QString &fileName, const QByteArray &bytes, const QDateTime &foundAt);

} // namespace BrokenFileKeeper
