#pragma once

#include "model/MissionRecord.h"
#include "model/Settings.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// How the record detail saves a mission's report. The report is drawn with the screens' own
// painters and so sits above them: the shell, which may reach both, hands the writer down.
struct ReportWriter {
    // The file name to offer, without a folder.
    std::function<QString(const MissionRecord &)> suggestedFileName;
    // Writes the report to `path`; a sentence saying what went wrong, or none.
    std::function<std::optional<QString>(const MissionRecord &, const SafetySettings &,
                                         const QString &path)>
        writePdf;
    // Where the user wants it, offered `suggestedPath`; empty when they change their mind.
    // Empty: the desktop's save dialog.
    std::function<QString(QWidget *parent, const QString &suggestedPath)> askPath;

    bool isSet() const { return suggestedFileName && writePdf; }
};
