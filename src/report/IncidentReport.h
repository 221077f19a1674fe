#pragma once

#include "model/MissionRecord.h"
#include "model/Settings.h"

#include <QString>

#include <optional>

// A mission written out for someone else: a neighbour, the police, an insurer. Either file is
// written whole or not at all: on any failure the file at `path` is as it was before, and the
// result is one sentence saying what went wrong. Only a regular file or a new name in a folder
// is written (report/ReportTarget.h). Main thread, with a QGuiApplication and the
// app's fonts registered.
namespace IncidentReport {

// The report as a PDF of one to three A4 pages (more only for an unusually long log), its text
// searchable, its pictures at 300 dots per inch. `settings` gives the boundary buffer the maps
// draw; the site is the demo site, which the records' paths were flown on.
[[nodiscard]] std::optional<QString> writePdf(const MissionRecord &record,
                                              const SafetySettings &settings, const QString &path);
// The replay's samples, as ReplayCsv::text() gives them.
[[nodiscard]] std::optional<QString> writeCsv(const MissionRecord &record, const QString &path);

// "Corvane incident 2026-12-17 22-47.pdf", from the mission's start in local time.
QString suggestedFileName(const MissionRecord &record);

} // namespace IncidentReport
