#pragma once

#include "model/LiveState.h"
#include "model/MissionRecord.h"
#include "model/Settings.h"
#include "report/ReportPages.h"

#include <QSizeF>

class QPainter;

// What the incident report shows, block by block, on A4 pages in points: the date and the
// outcome, the replay map, four moments of the replay, the camera's still beside who was seen
// and the flight, and the whole log with its times; and the footer every page carries.
namespace ReportLayout {

QSizeF pageSize();
ReportPages make(const MissionRecord &record, const SafetySettings &settings, const Site &site);
// The mission's id, "Made with Corvane …" and the page's number, `index` counting from 0.
void paintFooter(QPainter &painter, const MissionRecord &record, int index, int count);

} // namespace ReportLayout
