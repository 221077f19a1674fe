#pragma once

#include "model/Command.h"
#include "model/JsonCoding.h"
#include "model/LiveState.h"
#include "model/Settings.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <variant>

// The client of the server's app API: GET "state" and POST "command" under
// "http://{host}:{port}/api/app/v1/". Stateless: the store decides when to poll and what to
// make of each result. Every request goes through one QNetworkAccessManager, created on first
// use, and every completion runs on the main thread, the one thread Link is called from.
namespace Link {

struct Error {
    // `notCorvane`: something answered at the address, but not as corvane does (no state
    // resource there, or an answer that is no state and does not come from corvane); its
    // description is a whole sentence of its own, not a reason why corvane can't be reached.
    enum class Kind { badAddress, transport, badResponse, decoding, notCorvane };
    Kind kind = Kind::transport;
    QString description; // one readable sentence, shown after the store's own prefix

    friend bool operator==(const Error &, const Error &) = default;
};

struct StateReply {
    LiveState state;
    QString version; // the "X-Corvane-Version" header, "" when absent
};

using StateResult = std::variant<StateReply, Error>;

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
void fetchState(const Settings &settings, std::function<void(StateResult)> done);

// Starts one POST of a command and returns. `done` runs once, on the main thread, whatever the
// outcome, at the latest 3 s on or when the answer passes 64 KiB; when the settings give no base
// address nothing is sent and `done` never runs.
void send(Command command, const std::optional<QString> &mission, const Settings &settings,
          std::function<void()> done);

} // namespace Link
