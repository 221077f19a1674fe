#pragma once

#include "model/MissionRecord.h"
#include "model/Settings.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>
#include <QTimeZone>

// The sample missions a new user finds in the history: three rehearsed demo alerts on the
// days before `now`, in the user's time zone, newest first.
namespace DemoHistory {

QList<MissionRecord> make(const Settings &settings, const QDateTime &now, const QTimeZone &zone);

// `time` on `day` in `zone`. A time that does not exist that day (the clocks jumped over it)
// becomes the next time that exists; one that occurs twice (the clocks went back) the first.
QDateTime localMoment(QDate day, QTime time, const QTimeZone &zone);

} // namespace DemoHistory
