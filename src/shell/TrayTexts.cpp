#include "shell/TrayTexts.h"

#include "model/Duration.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Empty unless an alert waits with a deadline: a server that sends none has no time to show.
QString timeLeft(const LiveState &state, const QDateTime &now)
{
    if (state.phase != Phase::awaitingApproval || !state.approvalDeadline)
        return {};
    const double seconds = std::max(0.0, now.msecsTo(*state.approvalDeadline) / 1000.0);
    return u" \u00b7 "_s + mmss(seconds) + u" left"_s;
}

// The words of the alert's desktop notification, so the tray and the notification agree.
QString sighting(const LiveState &state)
{
    const CameraInfo *camera = state.visitor ? state.camera(state.visitor->cameraId) : nullptr;
    return camera ? u"Someone you don't know is at the "_s + camera->name.toLower()
                  : u"Someone you don't know was seen by a camera"_s;
}

} // namespace

namespace TrayTexts {

QString statusLine(const LiveState &state, const QDateTime &now, const LaunchVerdict &verdict)
{
    QString line = u"Corvane \u2014 "_s + label(state.phase).toString() + timeLeft(state, now);
    if (verdict.level() != LaunchVerdict::Level::ready)
        line += u" \u00b7 "_s + verdict.text();
    return line;
}

QString notConnectedLine()
{
    return u"Corvane \u2014 Not connected"_s;
}

QString toolTip(const LiveState &state, const QDateTime &now)
{
    if (state.phase != Phase::awaitingApproval)
        return u"Corvane"_s;
    return u"Corvane \u2014 "_s + sighting(state) + timeLeft(state, now);
}

} // namespace TrayTexts
