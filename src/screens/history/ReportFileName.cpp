/*
 * Tells PDF and CSV names apart by their ending, in any letter case, and gives a path the ending
 * its kind needs.
 */
#include "screens/history/ReportFileName.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString pdfSuffix = u".pdf"_s;
const QString csvSuffix = u".csv"_s;

} // namespace

namespace ReportFileName {

bool isSamples(const QString &path)
{
    return path.endsWith(csvSuffix, Qt::CaseInsensitive);
}

QString forKind(const QString &path, bool samples)
{
    const QString &suffix = samples ? csvSuffix : pdfSuffix;
    const QString &other = samples ? pdfSuffix : csvSuffix;
    if (path.endsWith(suffix, Qt::CaseInsensitive))
        return path;
    // An unknown ending is kept: "a.txt" becomes "a.txt.pdf".
    if (!path.endsWith(other, Qt::CaseInsensitive))
        return path + suffix;
    // Only the last ending is replaced: for samples, "/out/a.b.pdf" becomes "/out/a.b.csv".
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + suffix);
}

} // namespace ReportFileName
