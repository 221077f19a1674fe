#pragma once

#include "model/MissionRecord.h"
#include "model/Settings.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;
class QWidget;

// How the record detail saves a mission's report and hands it to the desktop. The report is
// drawn with the screens' own painters and so sits above them, and the desktop is the shell's
// to reach: the shell, which may reach both, hands the writer down.
struct ReportWriter {
    // The file name to offer, without a folder, as a PDF.
    std::function<QString(const MissionRecord &)> suggestedFileName{};
    // Writes the report to `path`; a sentence saying what went wrong, or none.
    std::function<std::optional<QString>(const MissionRecord &, const SafetySettings &,
                                         const QString &path)>
        writePdf{};
    // Where the user wants it, offered `suggestedPath`; empty when they change their mind. A
    // path that ends in ".csv" asks for the replay's samples rather than the report. Empty: the
    // desktop's save dialog, which offers both.
    std::function<QString(QWidget *parent, const QString &suggestedPath)> askPath{};
    // Writes the replay's samples to `path`; a sentence saying what went wrong, or none.
    std::function<std::optional<QString>(const MissionRecord &, const QString &path)> writeCsv{};
    // Opens a saved file in the desktop's program for it, and shows it in the file manager.
    std::function<void(const QString &path)> open{};
    std::function<void(const QString &path, QObject *context)> showInFolder{};

    bool isSet() const { return suggestedFileName && writePdf; }
};
