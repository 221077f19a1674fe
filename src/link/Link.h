#pragma once

#include "model/Command.h"
#include "model/JsonCoding.h"
#include "model/LiveState.h"
#include "model/SafetySettings.h"
#include "model/Settings.h"
#include "link/Pairing.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <variant>

// The client of the server's app API: GET "state", POST "command", and GET and PUT "settings"
// under "https://{host}:{port}/api/app/v1/", on a connection that must show the certificate
// pinned at pairing and with the pairing's token (link/LinkRequest). Stateless: the store
// decides when to poll and what to make of each result. Every request goes through one
// QNetworkAccessManager, created on first use, and every completion runs on the main thread,
// the one thread Link is called from.
namespace Link {

struct Error {
    // refused: the server read the request and would not do it; the description is its own
    // sentence.
    // unpaired: corvane refused the token (401), so it no longer knows this computer.
    // identityChanged: the server showed another certificate than the pinned one, and nothing
    // was sent; the description is "expected 55:67:9A…, got 0B:8D:A2…".
    // notCorvane: something answered at the address, but not as corvane does (no state
    // resource there, or an answer that is no state and does not come from corvane); its
    // description is a whole sentence of its own, not a reason why corvane can't be reached.
    enum class Kind {
        badAddress,
        transport,
        badResponse,
        decoding,
        refused,
        unpaired,
        identityChanged,
        notCorvane
    };
    Kind kind = Kind::transport;
    QString description; // one readable sentence, shown after the store's own prefix

    friend bool operator==(const Error &, const Error &) = default;
};

struct StateReply {
    LiveState state; // without `now`, which is serverTime
    QString version; // the "X-Corvane-Version" header, "" when absent
    // The server's clock as it answered: the state's `now`, else its "Date" header; none when
    // it sent neither. The state's deadline is counted down against it.
    std::optional<QDateTime> serverTime;
};

using StateResult = std::variant<StateReply, Error>;
// The settings as the server keeps them, or why not.
using SettingsResult = std::variant<SafetySettings, Error>;

// The API's base address, or none when the host or port cannot form one.
std::optional<QUrl> base(const Settings &settings);

// Decodes a state document in the wire form.
struct StateDecoder {
    Decoded<LiveState> operator()(QByteArrayView body) const;
};
inline constexpr StateDecoder decoder;

// Starts one GET of the state and returns. `done` runs exactly once, on the main thread; when
// the settings give no base address it runs before fetchState returns. The whole exchange has
// 2 s and the answer 4 MiB; a state past the wire bounds (link/WireBounds.h) is cut down or
// refused.
void fetchState(const Settings &settings, const Pairing &pairing,
                std::function<void(StateResult)> done);

// Starts one POST of a command, with a fresh id, and returns. `done` runs once, on the main
// thread, whatever the outcome, at the latest 3 s on or when the answer passes 64 KiB; when the
// settings give no base address nothing is sent and `done` never runs.
void send(Command command, const std::optional<QString> &mission, const Settings &settings,
          const Pairing &pairing, std::function<void()> done);

// Starts one GET of the settings the server enforces (2 s, 64 KiB), or one PUT of the whole
// settings object (3 s, 64 KiB) answered by what the server kept; a PUT it refuses comes back
// as a refused error with its sentence. `done` runs exactly once, on the main thread; when the
// settings give no base address it runs before the call returns.
void fetchSettings(const Settings &settings, const Pairing &pairing,
                   std::function<void(SettingsResult)> done);
void putSettings(const SafetySettings &limits, const Settings &settings, const Pairing &pairing,
                 std::function<void(SettingsResult)> done);

} // namespace Link
