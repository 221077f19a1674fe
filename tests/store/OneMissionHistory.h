#pragma once

#include "model/JsonCoding.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

// A history file as the app writes it, of one ignored alert: what a test keeps on disk to see
// whether it survives.
inline QByteArray historyWithOneMission()
{
    MissionRecord r;
    r.id = QStringLiteral("M-1");
    r.start = QDateTime(QDate(2024, 6, 1), QTime(8, 0), Qt::UTC);
    r.end = r.start.addSecs(30);
    r.cameraId = QStringLiteral("front");
    r.cameraName = QStringLiteral("Front lawn");
    r.label = QStringLiteral("Unknown person");
    r.outcome = Outcome::ignored;
    r.snapshot = QStringLiteral("snapshot-front");
    return Json::encode(QList<MissionRecord>{r});
}
