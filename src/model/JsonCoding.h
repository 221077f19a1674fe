#pragma once

#include "model/Command.h"
#include "model/Decoded.h"
#include "model/KeptSettings.h"
#include "model/LiveState.h"
#include "model/MissionRecord.h"
#include "model/SafetySettings.h"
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
// every other key is required (but for the settings files, below), and a wrong type or an
// unknown enumeration string fails the whole document. Decoding never throws and never crashes,
// whatever the bytes.
enum class JsonForm { file, wire };

// What a command request to the server carries.
struct CommandRequest {
    Command command = Command::approve;
    QString missionId; // "" when there is no mission
    // Fresh for every command sent: corvane runs a command at most once, so one that reaches it
    // twice (resent, or replayed) acts once.
    QUuid id;

    friend bool operator==(const CommandRequest &, const CommandRequest &) = default;
};

// What the server answers to a request it refuses: one readable sentence.
struct ErrorAnswer {
    QString error;

    friend bool operator==(const ErrorAnswer &, const ErrorAnswer &) = default;
};

namespace Json {

// Compact documents. Decoding reads strict JSON (RFC 8259) after an optional byte-order mark.
QByteArray encode(const LiveState &state, JsonForm form);
QByteArray encode(const Settings &settings, JsonForm form = JsonForm::file);
QByteArray encode(const QList<MissionRecord> &history, JsonForm form = JsonForm::file);
// {"command": word, "mission_id": id or "", "id": UUID}
QByteArray encode(const CommandRequest &request);
// The settings resource of the app API, in the wire form.
QByteArray encode(const SafetySettings &settings);
// corvane-server's own file, in the wire form.
QByteArray encode(const KeptSettings &kept);

[[nodiscard]] Decoded<LiveState> decodeLiveState(QByteArrayView json, JsonForm form);
// A member missing from a settings file keeps its default: a file written by another version
// still reads. A member of the wrong type still fails the whole file.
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
// The settings resource as a request or an answer carries it: every member is required.
[[nodiscard]] Decoded<SafetySettings> decodeSafetySettings(QByteArrayView json);
// corvane-server's file, whose missing members keep their defaults as the app's settings do.
[[nodiscard]] Decoded<KeptSettings> decodeKeptSettings(QByteArrayView json);
[[nodiscard]] Decoded<ErrorAnswer> decodeErrorAnswer(QByteArrayView json);

} // namespace Json
