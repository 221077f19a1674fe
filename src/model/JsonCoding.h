#pragma once

#include "model/Command.h"
#include "model/Decoded.h"
#include "model/LiveState.h"
#include "model/MissionRecord.h"
#include "model/Settings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The two JSON forms of the model.
//  file: the settings and history files. Keys are the field names; date-times are UTC in whole
//        seconds ending in "Z".
//  wire: the server's app API. Keys are snake case on the way out and converted from snake case
//        on the way in (so camel-case keys match too); date-times are RFC 3339 with "Z" or an
//        offset, fractional seconds accepted. Values are never converted.
// Either way optional fields are left out when absent and read as absent when missing or null;
// every other key is required, and a wrong type or an unknown enumeration string fails the
// whole document. Decoding never throws and never crashes, whatever the bytes.
enum class JsonForm { file, wire };

// What a command request to the server carries.
struct CommandRequest {
    Command command = Command::approve;
    QString missionId; // "" when there is no mission

    friend bool operator==(const CommandRequest &, const CommandRequest &) = default;
};

namespace Json {

// Compact documents. Decoding reads strict JSON (RFC 8259) after an optional byte-order mark.
QByteArray encode(const LiveState &state, JsonForm form);
QByteArray encode(const Settings &settings, JsonForm form = JsonForm::file);
QByteArray encode(const QList<MissionRecord> &history, JsonForm form = JsonForm::file);
// {"command": word, "mission_id": id or ""}
QByteArray encode(const CommandRequest &request);

[[nodiscard]] Decoded<LiveState> decodeLiveState(QByteArrayView json, JsonForm form);
[[nodiscard]] Decoded<Settings> decodeSettings(QByteArrayView json, JsonForm form = JsonForm::file);
// A history's paths come bounded (model/RecordBounds.h).
[[nodiscard]] Decoded<QList<MissionRecord>> decodeHistory(QByteArrayView json,
                                                          JsonForm form = JsonForm::file);

// The parser reads up to this many bytes past a document's end. A history held in a QByteArray
// with that much spare capacity behind its bytes (DataFolder reads files so) is parsed where it
// lies; any other document is first copied into a padded buffer, which for a history of
// megabytes is a good part of its reading.
inline constexpr qsizetype readPadding = 64;
[[nodiscard]] Decoded<QList<MissionRecord>> decodeHistory(const QByteArray &json,
                                                          JsonForm form = JsonForm::file);
[[nodiscard]] Decoded<CommandRequest> decodeCommandRequest(QByteArrayView json);

} // namespace Json
