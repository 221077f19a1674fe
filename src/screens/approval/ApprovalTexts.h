#pragma once

#include "model/LiveState.h"
#include "model/Settings.h"

#include <QDateTime>
#include <QString>

#include <optional>

// What the approval alert says about the visitor, the camera and the flight to come, and how
// much of the approval window is left.
namespace ApprovalTexts {

// The camera that spotted the visitor; none without a visitor or when no camera has its id.
const CameraInfo *camera(const LiveState &state);

// "{who} · {where} camera".
QString eyebrow(const LiveState &state);
// The emphasised words of "Someone you don't know is at the {place}.".
QString place(const LiveState &state);
QString explanation(const SafetySettings &settings);

QString match(const LiveState &state);
QString battery(const LiveState &state);
QString wind(const LiveState &state);

// Seconds until the deadline, never below 0; 0 without a deadline.
double remainingSeconds(const std::optional<QDateTime> &deadline, const QDateTime &now);
// The part of the approval window still left, 0 to 1. A deadline further away than the local
// window (a server set up with a longer one) shows a full bar rather than overflowing it.
double countdownFraction(double remainingSeconds, double approvalSeconds);

} // namespace ApprovalTexts
