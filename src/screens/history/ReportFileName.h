#pragma once

#include <QString>

// The names of saved reports, which say what they hold: a PDF report or, ending in ".csv", the
// replay's samples.
namespace ReportFileName {

bool isSamples(const QString &path);
// `path` ending as the kind chosen in the save dialog asks: its own ending when it has it, the
// chosen one in place of the other kind's, or else the chosen one added.
QString forKind(const QString &path, bool samples);

} // namespace ReportFileName
