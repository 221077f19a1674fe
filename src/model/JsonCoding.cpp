#include "model/JsonCoding.h"

#include "model/JsonFields.h"
#include "model/JsonWriter.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

using namespace JsonFields;
using namespace Qt::Literals::StringLiterals;

namespace {

// ---- Writing ----

void write(JsonWriter &w, const P &p)
{
    w.beginObject();
    w.key("x"_L1);
    w.value(p.x);
    w.key("y"_L1);
    w.value(p.y);
    w.endObject();
}

void write(JsonWriter &w, const QList<P> &list)
{
    w.beginArray();
    for (const P &p : list)
        write(w, p);
    w.endArray();
}

void write(JsonWriter &w, const Notice &n)
{
    w.beginObject();
    w.key("id"_L1);
    w.value(n.id);
    w.key("time"_L1);
    w.value(n.time);
    w.key("text"_L1);
    w.value(n.text);
    w.key("level"_L1);
    w.value(rawValue(n.level));
    w.endObject();
}

void write(JsonWriter &w, const QList<Notice> &list)
{
    w.beginArray();
    for (const Notice &n : list)
        write(w, n);
    w.endArray();
}

void write(JsonWriter &w, const DroneState &d)
{
    w.beginObject();
    w.key("pos"_L1);
    write(w, d.pos);
    w.key("altitude"_L1);
    w.value(d.altitude);
    w.key("heading"_L1);
    w.value(d.heading);
    w.key("speed"_L1);
    w.value(d.speed);
    w.key("battery"_L1);
    w.value(d.battery);
    w.key("signal"_L1);
    w.value(d.signal);
    w.key("trail"_L1);
    write(w, d.trail);
    w.endObject();
}

void write(JsonWriter &w, const Visitor &v)
{
    w.beginObject();
    w.key("pos"_L1);
    write(w, v.pos);
    w.key("label"_L1);
    w.value(v.label);
    w.key("confidence"_L1);
    w.value(v.confidence);
    w.key("cameraId"_L1);
    w.value(v.cameraId);
    w.key("inside"_L1);
    w.value(v.inside);
    w.key("trail"_L1);
    write(w, v.trail);
    w.endObject();
}

void write(JsonWriter &w, const CameraInfo &c)
{
    w.beginObject();
    w.key("id"_L1);
    w.value(c.id);
    w.key("name"_L1);
    w.value(c.name);
    w.key("pos"_L1);
    write(w, c.pos);
    w.key("heading"_L1);
    w.value(c.heading);
    w.key("snapshot"_L1);
    w.value(c.snapshot);
    w.key("online"_L1);
    w.value(c.online);
    w.endObject();
}

void write(JsonWriter &w, const Site &s)
{
    w.beginObject();
    w.key("name"_L1);
    w.value(s.name);
    w.key("size"_L1);
    write(w, s.size);
    w.key("boundary"_L1);
    write(w, s.boundary);
    w.key("pad"_L1);
    write(w, s.pad);
    w.key("cameras"_L1);
    w.beginArray();
    for (const CameraInfo &c : s.cameras)
        write(w, c);
    w.endArray();
    w.key("planImage"_L1);
    w.value(s.planImage);
    w.endObject();
}

void write(JsonWriter &w, const QMap<QString, bool> &map)
{
    w.beginObject();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        w.rawKey(it.key());
        w.value(it.value());
    }
    w.endObject();
}

void write(JsonWriter &w, const LiveState &s)
{
    w.beginObject();
    w.key("armed"_L1);
    w.value(s.armed);
    w.key("phase"_L1);
    w.value(rawValue(s.phase));
    if (s.missionId) {
        w.key("missionId"_L1);
        w.value(*s.missionId);
    }
    if (s.missionStart) {
        w.key("missionStart"_L1);
        w.value(*s.missionStart);
    }
    if (s.approvalDeadline) {
        w.key("approvalDeadline"_L1);
        w.value(*s.approvalDeadline);
    }
    w.key("drone"_L1);
    write(w, s.drone);
    if (s.visitor) {
        w.key("visitor"_L1);
        write(w, *s.visitor);
    }
    w.key("windKmh"_L1);
    w.value(s.windKmh);
    w.key("gustKmh"_L1);
    w.value(s.gustKmh);
    w.key("atBoundary"_L1);
    w.value(s.atBoundary);
    w.key("trackingMode"_L1);
    w.value(s.trackingMode);
    w.key("notices"_L1);
    write(w, s.notices);
    w.key("site"_L1);
    write(w, s.site);
    w.endObject();
}

void write(JsonWriter &w, const Settings &s)
{
    w.beginObject();
    w.key("linkMode"_L1);
    w.value(s.linkMode);
    w.key("host"_L1);
    w.value(s.host);
    w.key("port"_L1);
    w.value(s.port);
    w.key("flightHeight"_L1);
    w.value(s.flightHeight);
    w.key("minimumHeight"_L1);
    w.value(s.minimumHeight);
    w.key("followDistance"_L1);
    w.value(s.followDistance);
    w.key("boundaryBuffer"_L1);
    w.value(s.boundaryBuffer);
    w.key("returnBattery"_L1);
    w.value(s.returnBattery);
    w.key("maxWindKmh"_L1);
    w.value(s.maxWindKmh);
    w.key("approvalSeconds"_L1);
    w.value(s.approvalSeconds);
    w.key("tracking"_L1);
    w.value(rawValue(s.tracking));
    w.key("notifyMac"_L1);
    w.value(s.notifyMac);
    w.key("ntfyTopic"_L1);
    w.value(s.ntfyTopic);
    w.key("alertUnknownFaces"_L1);
    write(w, s.alertUnknownFaces);
    w.key("alertPeople"_L1);
    write(w, s.alertPeople);
    w.key("onboarded"_L1);
    w.value(s.onboarded);
    w.endObject();
}

void write(JsonWriter &w, const MissionRecord &r)
{
    w.beginObject();
    w.key("id"_L1);
    w.value(r.id);
    w.key("start"_L1);
    w.value(r.start);
    w.key("end"_L1);
    w.value(r.end);
    w.key("cameraId"_L1);
    w.value(r.cameraId);
    w.key("cameraName"_L1);
    w.value(r.cameraName);
    w.key("label"_L1);
    w.value(r.label);
    w.key("confidence"_L1);
    w.value(r.confidence);
    w.key("outcome"_L1);
    w.value(rawValue(r.outcome));
    w.key("dronePath"_L1);
    write(w, r.dronePath);
    w.key("visitorPath"_L1);
    write(w, r.visitorPath);
    w.key("maxDistanceFromPad"_L1);
    w.value(r.maxDistanceFromPad);
    w.key("batteryUsed"_L1);
    w.value(r.batteryUsed);
    w.key("notices"_L1);
    write(w, r.notices);
    w.key("snapshot"_L1);
    w.value(r.snapshot);
    w.key("demo"_L1);
    w.value(r.demo);
    w.endObject();
}

template <typename T>
QByteArray document(const T &value, JsonForm form)
{
    JsonWriter w(form);
    write(w, value);
    return w.take();
}

// ---- Reading ----

P readPoint(const JsonItem &v, const Path &path)
{
    // Points are most of a history: the plain {"x": number, "y": number} skips the general
    // reading, which gives the same point for it.
    if (v.size() == 2 && v.isObject() && v.keyIs(0, "x"_L1) && v.keyIs(1, "y"_L1)
        && v.at(0).isNumber() && v.at(1).isNumber())
        return P{v.at(0).toDouble(), v.at(1).toDouble()};
    const Object o(v, path);
    return P{required(o, "x"_L1, number), required(o, "y"_L1, number)};
}

QList<P> readPoints(const JsonItem &v, const Path &path)
{
    return list(v, path, readPoint);
}

Notice readNotice(const JsonItem &v, const Path &path)
{
    const Object o(v, path);
    Notice n;
    n.id = required(o, "id"_L1, uuid);
    n.time = required(o, "time"_L1, dateTime);
    n.text = required(o, "text"_L1, string);
    n.level = required(o, "level"_L1, enumeration<Notice::Level>);
    return n;
}

QList<Notice> readNotices(const JsonItem &v, const Path &path)
{
    return list(v, path, readNotice);
}

DroneState readDrone(const JsonItem &v, const Path &path)
{
    const Object o(v, path);
    DroneState d;
    d.pos = required(o, "pos"_L1, readPoint);
    d.altitude = required(o, "altitude"_L1, number);
    d.heading = required(o, "heading"_L1, number);
    d.speed = required(o, "speed"_L1, number);
    d.battery = required(o, "battery"_L1, number);
    d.signal = required(o, "signal"_L1, number);
    d.trail = required(o, "trail"_L1, readPoints);
    return d;
}

Visitor readVisitor(const JsonItem &v, const Path &path)
{
    const Object o(v, path);
    Visitor visitor;
    visitor.pos = required(o, "pos"_L1, readPoint);
    visitor.label = required(o, "label"_L1, string);
    visitor.confidence = required(o, "confidence"_L1, number);
    visitor.cameraId = required(o, "cameraId"_L1, string);
    visitor.inside = required(o, "inside"_L1, boolean);
    visitor.trail = required(o, "trail"_L1, readPoints);
    return visitor;
}

CameraInfo readCamera(const JsonItem &v, const Path &path)
{
    const Object o(v, path);
    CameraInfo c;
    c.id = required(o, "id"_L1, string);
    c.name = required(o, "name"_L1, string);
    c.pos = required(o, "pos"_L1, readPoint);
    c.heading = required(o, "heading"_L1, number);
    c.snapshot = required(o, "snapshot"_L1, string);
    c.online = required(o, "online"_L1, boolean);
    return c;
}

Site readSite(const JsonItem &v, const Path &path)
{
    const Object o(v, path);
    Site s;
    s.name = required(o, "name"_L1, string);
    s.size = required(o, "size"_L1, readPoint);
    s.boundary = required(o, "boundary"_L1, readPoints);
    s.pad = required(o, "pad"_L1, readPoint);
    s.cameras = required(o, "cameras"_L1,
                         [](const JsonItem &c, const Path &p) { return list(c, p, readCamera); });
    s.planImage = required(o, "planImage"_L1, string);
    return s;
}

LiveState readLiveState(const JsonItem &v, const Path &path)
{
    const Object o(v, path);
    LiveState s;
    s.armed = required(o, "armed"_L1, boolean);
    s.phase = required(o, "phase"_L1, enumeration<Phase>);
    s.missionId = optional(o, "missionId"_L1, string);
    s.missionStart = optional(o, "missionStart"_L1, dateTime);
    s.approvalDeadline = optional(o, "approvalDeadline"_L1, dateTime);
    s.drone = required(o, "drone"_L1, readDrone);
    s.visitor = optional(o, "visitor"_L1, readVisitor);
    s.windKmh = required(o, "windKmh"_L1, number);
    s.gustKmh = required(o, "gustKmh"_L1, number);
    s.atBoundary = required(o, "atBoundary"_L1, boolean);
    s.trackingMode = required(o, "trackingMode"_L1, string);
    s.notices = required(o, "notices"_L1, readNotices);
    s.site = required(o, "site"_L1, readSite);
    return s;
}

QMap<QString, bool> readBoolMap(const JsonItem &v, const Path &path)
{
    if (!v.isObject())
        fail(path, u"expected an object"_s);
    // Camera ids are data, not field names: they are read as written in either form.
    QMap<QString, bool> out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QString camera = v.keyAt(i);
        if (!v.at(i).isBool())
            fail(path, u"expected true or false for camera \"%1\""_s.arg(camera));
        out.insert(camera, v.at(i).toBool());
    }
    return out;
}

Settings readSettings(const JsonItem &v, const Path &path)
{
    const Object o(v, path);
    Settings s;
    s.linkMode = required(o, "linkMode"_L1, boolean);
    s.host = required(o, "host"_L1, string);
    s.port = required(o, "port"_L1, integer);
    s.flightHeight = required(o, "flightHeight"_L1, number);
    s.minimumHeight = required(o, "minimumHeight"_L1, number);
    s.followDistance = required(o, "followDistance"_L1, number);
    s.boundaryBuffer = required(o, "boundaryBuffer"_L1, number);
    s.returnBattery = required(o, "returnBattery"_L1, number);
    s.maxWindKmh = required(o, "maxWindKmh"_L1, number);
    s.approvalSeconds = required(o, "approvalSeconds"_L1, number);
    s.tracking = required(o, "tracking"_L1, enumeration<TrackingMode>);
    s.notifyMac = required(o, "notifyMac"_L1, boolean);
    s.ntfyTopic = required(o, "ntfyTopic"_L1, string);
    s.alertUnknownFaces = required(o, "alertUnknownFaces"_L1, readBoolMap);
    s.alertPeople = required(o, "alertPeople"_L1, readBoolMap);
    s.onboarded = required(o, "onboarded"_L1, boolean);
    return s;
}

MissionRecord readRecord(const JsonItem &v, const Path &path)
{
    const Object o(v, path);
    MissionRecord r;
    r.id = required(o, "id"_L1, string);
    r.start = required(o, "start"_L1, dateTime);
    r.end = required(o, "end"_L1, dateTime);
    r.cameraId = required(o, "cameraId"_L1, string);
    r.cameraName = required(o, "cameraName"_L1, string);
    r.label = required(o, "label"_L1, string);
    r.confidence = required(o, "confidence"_L1, number);
    r.outcome = required(o, "outcome"_L1, enumeration<Outcome>);
    r.dronePath = required(o, "dronePath"_L1, readPoints);
    r.visitorPath = required(o, "visitorPath"_L1, readPoints);
    r.maxDistanceFromPad = required(o, "maxDistanceFromPad"_L1, number);
    r.batteryUsed = required(o, "batteryUsed"_L1, number);
    r.notices = required(o, "notices"_L1, readNotices);
    r.snapshot = required(o, "snapshot"_L1, string);
    r.demo = required(o, "demo"_L1, boolean);
    return r;
}

CommandRequest readCommandRequest(const JsonItem &v, const Path &path)
{
    const Object o(v, path);
    return CommandRequest{required(o, "command"_L1, enumeration<Command>),
                          required(o, "missionId"_L1, string)};
}

// Runs a reader over a whole document and turns a failure into the decoding result.
template <typename Read>
auto decodeDocument(QByteArrayView json, JsonForm form, Read read)
    -> Decoded<decltype(read(JsonItem(), Path()))>
{
    try {
        const Path root{nullptr, {}, -1, form};
        const JsonTree tree = parse(json);
        return read(tree.root(), root);
    } catch (const Failure &failure) {
        return failure.error;
    }
}

// Histories from this size on are read in parts at once, on as many threads as there are cores
// (up to four): most of their reading is turning digits into numbers, which no one thread does
// faster. A part is a run of whole records of about this size; the threads take the next part
// as they finish one, so a thread that the system slows down takes fewer.
constexpr qsizetype partedHistorySize = 256 * 1024;
constexpr qsizetype partSize = 128 * 1024;
constexpr int maxReadingThreads = 4;

// The commas between two records that cut an array's elements into runs of about partSize,
// each found by the way the writer starts a record ({"id":"…","start":), which notices, the
// other objects with an id, do not share. Only guesses: reading the runs proves or refutes them.
QList<qsizetype> recordCuts(QByteArrayView elements)
{
    constexpr QByteArrayView between = R"(},{"id":")";
    constexpr QByteArrayView afterId = R"(","start":)";
    QList<qsizetype> cuts;
    qsizetype from = partSize;
    while (from < elements.size()) {
        const qsizetype at = elements.indexOf(between, from);
        if (at < 0)
            break;
        const qsizetype idEnd = elements.indexOf('"', at + between.size());
        if (idEnd < 0)
            break;
        if (elements.sliced(idEnd).startsWith(afterId)) {
            cuts.append(at + 1);
            from = at + 1 + partSize;
        } else {
            from = idEnd;
        }
    }
    return cuts;
}

// The records of one run of a history's elements; none when it does not read.
std::optional<QList<MissionRecord>> readRecords(QByteArrayView run, JsonForm form)
{
    const std::optional<JsonTree> tree = JsonTree::parseElements(run);
    if (!tree)
        return std::nullopt;
    try {
        return list(tree->root(), Path{nullptr, {}, -1, form}, readRecord);
    } catch (const Failure &) {
        return std::nullopt;
    }
}

// The records of a large history read in parts at once; none when the history is small, cannot
// be cut, or any part fails to read, for the whole reading to give the result and its reasons.
std::optional<QList<MissionRecord>> readHistoryInParts(QByteArrayView json, JsonForm form)
{
    if (json.size() < partedHistorySize)
        return std::nullopt;
    const std::optional<QByteArrayView> elements = JsonTree::arrayElements(json);
    if (!elements)
        return std::nullopt;
    const QList<qsizetype> cuts = recordCuts(*elements);
    if (cuts.isEmpty())
        return std::nullopt;
    QList<QByteArrayView> runs;
    qsizetype begin = 0;
    for (const qsizetype cut : cuts) {
        runs.append(elements->sliced(begin, cut - begin));
        begin = cut + 1;
    }
    runs.append(elements->sliced(begin));

    std::vector<std::optional<QList<MissionRecord>>> parts(size_t(runs.size()));
    std::atomic<qsizetype> next = 0;
    const auto readParts = [&] {
        for (qsizetype i = next++; i < runs.size(); i = next++)
            parts[size_t(i)] = readRecords(runs[i], form);
    };
    const int helpers =
        std::clamp(int(std::thread::hardware_concurrency()), 1, maxReadingThreads) - 1;
    std::vector<std::future<void>> reading;
    for (int i = 0; i < helpers; ++i) {
        try {
            reading.push_back(std::async(std::launch::async, readParts));
        } catch (const std::system_error &) {
            // No thread to be had: the ones there are share the parts.
            break;
        }
    }
    readParts();
    for (std::future<void> &helper : reading)
        helper.get();

    QList<MissionRecord> records;
    for (std::optional<QList<MissionRecord>> &part : parts) {
        if (!part)
            return std::nullopt;
        records.append(std::move(*part));
    }
    return records;
}

} // namespace

QString DecodeError::description() const
{
    return path.isEmpty() ? reason + u'.' : path + u": "_s + reason + u'.';
}

namespace Json {

QByteArray encode(const LiveState &state, JsonForm form)
{
    return document(state, form);
}

QByteArray encode(const Settings &settings, JsonForm form)
{
    return document(settings, form);
}

QByteArray encode(const QList<MissionRecord> &history, JsonForm form)
{
    JsonWriter w(form);
    w.beginArray();
    for (const MissionRecord &r : history)
        write(w, r);
    w.endArray();
    return w.take();
}

QByteArray encode(const CommandRequest &request)
{
    JsonWriter w(JsonForm::wire);
    w.beginObject();
    w.key("command"_L1);
    w.value(rawValue(request.command));
    w.key("missionId"_L1);
    w.value(request.missionId);
    w.endObject();
    return w.take();
}

Decoded<LiveState> decodeLiveState(QByteArrayView json, JsonForm form)
{
    return decodeDocument(json, form, readLiveState);
}

Decoded<Settings> decodeSettings(QByteArrayView json, JsonForm form)
{
    return decodeDocument(json, form, readSettings);
}

Decoded<QList<MissionRecord>> decodeHistory(QByteArrayView json, JsonForm form)
{
    if (std::optional<QList<MissionRecord>> records = readHistoryInParts(json, form))
        return std::move(*records);
    return decodeDocument(
        json, form, [](const JsonItem &v, const Path &path) { return list(v, path, readRecord); });
}

Decoded<CommandRequest> decodeCommandRequest(QByteArrayView json)
{
    return decodeDocument(json, JsonForm::wire, readCommandRequest);
}

} // namespace Json
