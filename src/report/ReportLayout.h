#pragma once

#include "model/LiveState.h"
#include "model/MissionRecord.h"
#include "model/Settings.h"
#include "report/ReportPages.h"

#include <QSizeF>

class QPainter;

// What the incident report shows, block by block, on A4 pages in points: its title with the
// site, the date and the outcome, the replay map, the moments of the replay, the camera's still
// beside who was seen and the flight, and the whole log with its times; and what every page
// carries, the footer and, for a mission the simulator played, the mark that says so.
namespace ReportLayout {

QSizeF pageSize();
ReportPages make(const MissionRecord &record, const SafetySettings &settings, const Site &site);
// "Simulated in demo mode — not a real incident" across the top of the page.
void paintSimulatedMark(QPainter &painter);
// The mission's id, "Made with Corvane …" and the page's number, `index` counting from 0.
void paintFooter(QPainter &painter, const MissionRecord &record, int index, int count);

} // namespace ReportLayout
