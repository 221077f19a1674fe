#pragma once

#include <QString>

#include <optional>

// `corvane --report ID --output FILE`: a mission of the history in the data folder written out
// as a PDF report or as the CSV of its replay, chosen by the file's ending. It only reads the
// data folder (no seeding, no lock, no folder made), so it is safe beside a running app.
namespace ReportCommand {

enum class Format { pdf, csv };

// The mission the newest in the history stands for.
inline constexpr QStringView latest = u"latest";

// What a file of that name holds: ".pdf" or ".csv" in any case; none for any other ending.
std::optional<Format> formatOf(const QString &path);

// Writes the report of mission `id` (or the newest for `latest`) to `path`. None when it is
// written; otherwise one line naming what is wrong: an unknown id, an empty or unreadable
// history, a file that cannot be written. Needs a QGuiApplication and the app's fonts.
std::optional<QString> run(const QString &id, const QString &path);

} // namespace ReportCommand
