/*
 * Draws, formats and parses the pairing code, which is held as bare digits, leading zeros
 * included; the dash exists only in what people see or type.
 */
#include "pairing/PairingCode.h"

#include "pairing/PairingProtocol.h"

#include <cstdint>
#include <cstring>

namespace PairingCode {

QString generate()
{
    constexpr uint32_t values = 100'000'000;
    // Draws at or above the last whole multiple of the range would favour the low codes.
    constexpr uint32_t fairLimit = UINT32_MAX - (UINT32_MAX % values);
    uint32_t draw = 0;
    // The limit works out at 4,200,000,000, which is 42 full runs of the range; about one draw in
    // 45 lands above it and is repeated.
    do {
        const QByteArray bytes = PairingProtocol::randomBytes(sizeof draw);
        std::memcpy(&draw, bytes.constData(), sizeof draw);
    } while (draw >= fairLimit);
    return QString::number(draw % values).rightJustified(digits, u'0');
}

QString shown(const QString &code)
{
    return code.left(digits / 2) + u'-' + code.mid(digits / 2);
}

std::optional<QString> read(const QString &typed)
{
    QString compact = typed;
    compact.remove(u' ');
    if (compact.size() == digits + 1 && compact[digits / 2] == u'-')
        compact.remove(digits / 2, 1);
    if (compact.size() != digits)
        return std::nullopt;
    for (const QChar c : compact) {
        // Compared by range, since QChar::isDigit() also accepts the digits of other scripts.
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return compact;
}

} // namespace PairingCode
