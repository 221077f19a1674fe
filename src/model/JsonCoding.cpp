#include "JsonCoding.h"

#include "JsonFields.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace JsonFields;
using namespace Qt::Literals::StringLiterals;

namespace {

// ---- Writing ----

class Writer {
public:
    explicit Writer(JsonForm form)
        : m_form(form)
    {}

    JsonForm form() const { return m_form; }
    void set(QLatin1StringView field, const QJsonValue &value)
    {
        m_object.insert(key(field, m_form), value);
    }
    QJsonObject take() { return std::move(m_object); }

private:
    JsonForm m_form;
    QJsonObject m_object;
};

QJsonObject point(const P &p)
{
    return QJsonObject{{u"x"_s, p.x}, {u"y"_s, p.y}};
}

QJsonArray points(const QList<P> &list)
{
    QJsonArray out;
    for (const P &p : list)
        out.append(point(p));
    return out;
}

QJsonObject notice(const Notice &n, JsonForm form)
{
    Writer w(form);
    w.set("id"_L1, n.id.toString(QUuid::WithoutBraces));
    w.set("time"_L1, dateTimeValue(n.time, form));
    w.set("text"_L1, n.text);
    w.set("level"_L1, rawValue(n.level).toString());
    return w.take();
}

QJsonArray notices(const QList<Notice> &list, JsonForm form)
{
    QJsonArray out;
    for (const Notice &n : list)
        out.append(notice(n, form));
    return out;
}

QJsonObject drone(const DroneState &d, JsonForm form)
{
    Writer w(form);
    w.set("pos"_L1, point(d.pos));
    w.set("altitude"_L1, d.altitude);
    w.set("heading"_L1, d.heading);
    w.set("speed"_L1, d.speed);
    w.set("battery"_L1, d.battery);
    w.set("signal"_L1, d.signal);
    w.set("trail"_L1, points(d.trail));
    return w.take();
}

QJsonObject visitor(const Visitor &v, JsonForm form)
{
    Writer w(form);
    w.set("pos"_L1, point(v.pos));
    w.set("label"_L1, v.label);
    w.set("confidence"_L1, v.confidence);
    w.set("cameraId"_L1, v.cameraId);
    w.set("inside"_L1, v.inside);
    w.set("trail"_L1, points(v.trail));
    return w.take();
}

QJsonObject camera(const CameraInfo &c, JsonForm form)
{
    Writer w(form);
    w.set("id"_L1, c.id);
    w.set("name"_L1, c.name);
    w.set("pos"_L1, point(c.pos));
    w.set("heading"_L1, c.heading);
    w.set("snapshot"_L1, c.snapshot);
    w.set("online"_L1, c.online);
    return w.take();
}

QJsonObject site(const Site &s, JsonForm form)
{
    Writer w(form);
    w.set("name"_L1, s.name);
    w.set("size"_L1, point(s.size));
    w.set("boundary"_L1, points(s.boundary));
    w.set("pad"_L1, point(s.pad));
    QJsonArray cameras;
    for (const CameraInfo &c : s.cameras)
        cameras.append(camera(c, form));
    w.set("cameras"_L1, cameras);
    w.set("planImage"_L1, s.planImage);
    return w.take();
}

QJsonObject boolMap(const QMap<QString, bool> &map)
{
    QJsonObject out;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// ---- Reading ----

P readPoint(const QJsonValue &v, const Path &path)
{
    const Object o(v, path);
    return P{required(o, "x"_L1, number), required(o, "y"_L1, number)};
}

QList<P> readPoints(const QJsonValue &v, const Path &path)
{
    return list(v, path, readPoint);
}

Notice readNotice(const QJsonValue &v, const Path &path)
{
    const Object o(v, path);
    Notice n;
    n.id = required(o, "id"_L1, uuid);
    n.time = required(o, "time"_L1, dateTime);
    n.text = required(o, "text"_L1, string);
    n.level = required(o, "level"_L1, enumeration<Notice::Level>);
    return n;
}

QList<Notice> readNotices(const QJsonValue &v, const Path &path)
{
    return list(v, path, readNotice);
}

DroneState readDrone(const QJsonValue &v, const Path &path)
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

Visitor readVisitor(const QJsonValue &v, const Path &path)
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

CameraInfo readCamera(const QJsonValue &v, const Path &path)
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

Site readSite(const QJsonValue &v, const Path &path)
{
    const Object o(v, path);
    Site s;
    s.name = required(o, "name"_L1, string);
    s.size = required(o, "size"_L1, readPoint);
    s.boundary = required(o, "boundary"_L1, readPoints);
    s.pad = required(o, "pad"_L1, readPoint);
    s.cameras = required(o, "cameras"_L1,
                         [](const QJsonValue &c, const Path &p) { return list(c, p, readCamera); });
    s.planImage = required(o, "planImage"_L1, string);
    return s;
}

LiveState readLiveState(const QJsonValue &v, const Path &path)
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

QMap<QString, bool> readBoolMap(const QJsonValue &v, const Path &path)
{
    if (!v.isObject())
        fail(path, u"expected an object"_s);
    // Camera ids are data, not field names: they are read as written in either form.
    const QJsonObject object = v.toObject();
    QMap<QString, bool> out;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isBool())
            fail(path, u"expected true or false for camera \"%1\""_s.arg(it.key()));
        out.insert(it.key(), it.value().toBool());
    }
    return out;
}

Settings readSettings(const QJsonValue &v, const Path &path)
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

MissionRecord readRecord(const QJsonValue &v, const Path &path)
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

CommandRequest readCommandRequest(const QJsonValue &v, const Path &path)
{
    const Object o(v, path);
    return CommandRequest{required(o, "command"_L1, enumeration<Command>),
                          required(o, "missionId"_L1, string)};
}

// Runs a reader over a whole document and turns a failure into the decoding result.
template <typename Read>
auto decodeDocument(QByteArrayView json, JsonForm form, Read read)
    -> Decoded<decltype(read(QJsonValue(), Path()))>
{
    try {
        const Path root{nullptr, {}, -1, form};
        return read(parse(json), root);
    } catch (const Failure &failure) {
        return failure.error;
    }
}

} // namespace

QString DecodeError::description() const
{
    return path.isEmpty() ? reason + u'.' : path + u": "_s + reason + u'.';
}

namespace Json {

QJsonObject toJson(const LiveState &s, JsonForm form)
{
    Writer w(form);
    w.set("armed"_L1, s.armed);
    w.set("phase"_L1, rawValue(s.phase).toString());
    if (s.missionId)
        w.set("missionId"_L1, *s.missionId);
    if (s.missionStart)
        w.set("missionStart"_L1, dateTimeValue(*s.missionStart, form));
    if (s.approvalDeadline)
        w.set("approvalDeadline"_L1, dateTimeValue(*s.approvalDeadline, form));
    w.set("drone"_L1, drone(s.drone, form));
    if (s.visitor)
        w.set("visitor"_L1, visitor(*s.visitor, form));
    w.set("windKmh"_L1, s.windKmh);
    w.set("gustKmh"_L1, s.gustKmh);
    w.set("atBoundary"_L1, s.atBoundary);
    w.set("trackingMode"_L1, s.trackingMode);
    w.set("notices"_L1, notices(s.notices, form));
    w.set("site"_L1, site(s.site, form));
    return w.take();
}

QJsonObject toJson(const Settings &s, JsonForm form)
{
    Writer w(form);
    w.set("linkMode"_L1, s.linkMode);
    w.set("host"_L1, s.host);
    w.set("port"_L1, s.port);
    w.set("flightHeight"_L1, s.flightHeight);
    w.set("minimumHeight"_L1, s.minimumHeight);
    w.set("followDistance"_L1, s.followDistance);
    w.set("boundaryBuffer"_L1, s.boundaryBuffer);
    w.set("returnBattery"_L1, s.returnBattery);
    w.set("maxWindKmh"_L1, s.maxWindKmh);
    w.set("approvalSeconds"_L1, s.approvalSeconds);
    w.set("tracking"_L1, rawValue(s.tracking).toString());
    w.set("notifyMac"_L1, s.notifyMac);
    w.set("ntfyTopic"_L1, s.ntfyTopic);
    w.set("alertUnknownFaces"_L1, boolMap(s.alertUnknownFaces));
    w.set("alertPeople"_L1, boolMap(s.alertPeople));
    w.set("onboarded"_L1, s.onboarded);
    return w.take();
}

QJsonObject toJson(const MissionRecord &r, JsonForm form)
{
    Writer w(form);
    w.set("id"_L1, r.id);
    w.set("start"_L1, dateTimeValue(r.start, form));
    w.set("end"_L1, dateTimeValue(r.end, form));
    w.set("cameraId"_L1, r.cameraId);
    w.set("cameraName"_L1, r.cameraName);
    w.set("label"_L1, r.label);
    w.set("confidence"_L1, r.confidence);
    w.set("outcome"_L1, rawValue(r.outcome).toString());
    w.set("dronePath"_L1, points(r.dronePath));
    w.set("visitorPath"_L1, points(r.visitorPath));
    w.set("maxDistanceFromPad"_L1, r.maxDistanceFromPad);
    w.set("batteryUsed"_L1, r.batteryUsed);
    w.set("notices"_L1, notices(r.notices, form));
    w.set("snapshot"_L1, r.snapshot);
    w.set("demo"_L1, r.demo);
    return w.take();
}

QByteArray encode(const LiveState &state, JsonForm form)
{
    return compact(toJson(state, form));
}

QByteArray encode(const Settings &settings, JsonForm form)
{
    return compact(toJson(settings, form));
}

QByteArray encode(const QList<MissionRecord> &history, JsonForm form)
{
    QJsonArray out;
    for (const MissionRecord &r : history)
        out.append(toJson(r, form));
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

QByteArray encode(const CommandRequest &request)
{
    return compact(QJsonObject{{u"command"_s, rawValue(request.command).toString()},
                               {u"mission_id"_s, request.missionId}});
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
    return decodeDocument(json, form, [](const QJsonValue &v, const Path &path) {
        return list(v, path, readRecord);
    });
}

Decoded<CommandRequest> decodeCommandRequest(QByteArrayView json)
{
    return decodeDocument(json, JsonForm::wire, readCommandRequest);
}

} // namespace Json
