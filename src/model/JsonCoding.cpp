#include "model/JsonCoding.h"

#include "model/JsonRead.h"
#include "model/JsonWrite.h"
#include "model/RecordBounds.h"
#include "model/RecordFields.h"

#include <QJsonDocument>
#include <QJsonParseError>

using namespace Qt::Literals::StringLiterals;

namespace {

// The DOM parser checks a whole document before any of it is read, so a document is taken or
// refused as a whole and its members can be read in any order: fields in their table's order,
// the later of two keys for one field winning. On Demand would skip what no field names
// without checking it. One parser per thread keeps its buffers from one document to the next;
// the link decodes on the HTTP layer's threads, the store on the main thread.
simdjson::dom::parser &parser()
{
    thread_local simdjson::dom::parser perThread;
    return perThread;
}

// Syntax errors are rare and their reasons are shown: Qt words them with the byte where the
// document went wrong. What only strict JSON refuses ("1.", ".5", control characters in a
// string) Qt takes, and simdjson words.
QString syntaxReason(QByteArrayView json, simdjson::error_code code)
{
    QJsonParseError error;
    QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        return u"not valid JSON (%1 at byte %2)"_s.arg(error.errorString()).arg(error.offset);
    return u"not valid JSON (%1)"_s.arg(QString::fromUtf8(simdjson::error_message(code)));
}

static_assert(Json::readPadding >= simdjson::SIMDJSON_PADDING);

enum class Padding { none, reserved };

template <typename T>
Decoded<T> decodeDocument(QByteArrayView json, JsonForm form, Padding padding = Padding::none,
                          JsonRead::MissingKey missing = JsonRead::MissingKey::fails)
{
    // Editors save files with a byte-order mark in front, which strict JSON does not allow.
    const QByteArrayView body = json.startsWith("\xEF\xBB\xBF") ? json.sliced(3) : json;
    // simdjson copies the bytes even when there are none, and an empty view may hold no pointer.
    const char *bytes = body.isEmpty() ? "" : body.data();
    const bool copy = padding == Padding::none || body.isEmpty();
    simdjson::dom::element root;
    if (const simdjson::error_code code =
            parser().parse(bytes, size_t(body.size()), copy).get(root)) {
        return DecodeError{{}, syntaxReason(json, code)};
    }
    JsonRead::Reading reading(form, missing);
    T value;
    if (!JsonRead::read(reading, JsonRead::Path{}, root, value))
        return reading.error();
    return value;
}

template <typename T>
QByteArray encodeDocument(const T &value, JsonForm form)
{
    JsonWriter w(form);
    JsonWrite::write(w, value);
    return w.take();
}

// A history's paths are bounded as they are read, so that every reader of a file (the store, the
// report) draws and walks no more than it can.
Decoded<QList<MissionRecord>> bounded(Decoded<QList<MissionRecord>> decoded)
{
    if (!decoded)
        return decoded;
    QList<MissionRecord> history = std::move(decoded).value();
    for (MissionRecord &record : history)
        RecordBounds::apply(record);
    return history;
}

} // namespace

QString DecodeError::description() const
{
    return path.isEmpty() ? reason + u'.' : path + u": "_s + reason + u'.';
}

namespace Json {

QByteArray encode(const LiveState &state, JsonForm form)
{
    return encodeDocument(state, form);
}

QByteArray encode(const Settings &settings, JsonForm form)
{
    return encodeDocument(settings, form);
}

QByteArray encode(const QList<MissionRecord> &history, JsonForm form)
{
    return encodeDocument(history, form);
}

QByteArray encode(const CommandRequest &request)
{
    return encodeDocument(request, JsonForm::wire);
}

Decoded<LiveState> decodeLiveState(QByteArrayView json, JsonForm form)
{
    return decodeDocument<LiveState>(json, form);
}

Decoded<Settings> decodeSettings(QByteArrayView json, JsonForm form)
{
    return decodeDocument<Settings>(json, form, Padding::none, JsonRead::MissingKey::takesDefault);
}

Decoded<QList<MissionRecord>> decodeHistory(QByteArrayView json, JsonForm form)
{
    return bounded(decodeDocument<QList<MissionRecord>>(json, form));
}

Decoded<QList<MissionRecord>> decodeHistory(const QByteArray &json, JsonForm form)
{
    const bool padded = json.capacity() - json.size() >= readPadding;
    return bounded(decodeDocument<QList<MissionRecord>>(
        json, form, padded ? Padding::reserved : Padding::none));
}

Decoded<CommandRequest> decodeCommandRequest(QByteArrayView json)
{
    return decodeDocument<CommandRequest>(json, JsonForm::wire);
}

QByteArray encode(const SafetySettings &settings)
{
    return encodeDocument(settings, JsonForm::wire);
}

QByteArray encode(const KeptSettings &kept)
{
    return encodeDocument(kept, JsonForm::wire);
}

Decoded<SafetySettings> decodeSafetySettings(QByteArrayView json)
{
    return decodeDocument<SafetySettings>(json, JsonForm::wire);
}

Decoded<KeptSettings> decodeKeptSettings(QByteArrayView json)
{
    return decodeDocument<KeptSettings>(json, JsonForm::wire, Padding::none,
                                        JsonRead::MissingKey::takesDefault);
}

Decoded<ErrorAnswer> decodeErrorAnswer(QByteArrayView json)
{
    return decodeDocument<ErrorAnswer>(json, JsonForm::wire);
}

} // namespace Json
