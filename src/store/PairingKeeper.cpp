/*
 * Joins the pin file and the token store into one pairing. The id in the pin is the key to the
 * token, so each function reads the pin first and passes `done` along to the token step, or calls
 * it directly when it ends early.
 */
#include "store/PairingKeeper.h"

#include "store/PairingFile.h"
#include "store/TokenStore.h"

using namespace Qt::Literals::StringLiterals;

namespace PairingKeeper {

void load(std::function<void(std::optional<Pairing>)> done)
{
    std::optional<Pairing> pin = PairingFile::read();
    if (!pin) {
        done(std::nullopt);
        return;
    }
    // Copied out first, because the pin is moved into the callback in the same call.
    const QString id = pin->id;
    TokenStore::read(id, [pin = std::move(*pin), done = std::move(done)](
                             std::optional<QByteArray> token) mutable {
        if (!token) {
            done(std::nullopt);
            return;
        }
        pin.token = std::move(*token);
        done(std::move(pin));
    });
}

void keep(const Pairing &pairing, std::function<void(std::optional<QString>)> done)
{
    // Must be read before the write below replaces the file, or the earlier id, and with it the
    // way to its token, is lost.
    const std::optional<Pairing> earlier = PairingFile::read();
    if (!PairingFile::write(pairing)) {
        done(u"Corvane could not write its pairing into its data folder."_s);
        return;
    }
    // Holds its own copy of the pairing, since the caller's may be gone by the time the erase
    // calls back.
    auto keepToken = [pairing, done = std::move(done)] {
        TokenStore::write(pairing.id, pairing.token, [done](std::optional<TokenStore::Place> place) {
            if (!place) {
                PairingFile::remove();
                done(u"The token could not be kept: the desktop's secret store refused it."_s);
                return;
            }
            done(std::nullopt);
        });
    };
    // An earlier pairing's token is of no use any more.
    if (earlier)
        TokenStore::erase(earlier->id, std::move(keepToken));
    else
        keepToken();
}

void forget(std::function<void()> done)
{
    // Read before the removal: the id is needed to erase the token.
    const std::optional<Pairing> pin = PairingFile::read();
    PairingFile::remove();
    if (!pin) {
        TokenStore::erase({}, std::move(done));
        return;
    }
    TokenStore::erase(pin->id, std::move(done));
}

} // namespace PairingKeeper
