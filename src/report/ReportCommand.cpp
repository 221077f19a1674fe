#include "report/ReportCommand.h"

#include "model/JsonCoding.h"
#include "report/IncidentReport.h"
#include "store/DataFolder.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString historyFile = u"history.json"_s;
const QString settingsFile = u"settings.json"_s;

// DataFolder makes its folder whenever it is asked for a file; a report only reads, so it
// looks for the folder first and leaves a missing one missing.
bool dataFolderExists()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).exists(u"Corvane"_s);
}

struct History {
    QList<MissionRecord> records;
    std::optional<QString> error;
};

History readHistory()
{
    const std::optional<QByteArray> bytes =
        dataFolderExists() ? DataFolder::read(historyFile) : std::nullopt;
    if (!bytes)
        return {};
    Decoded<QList<MissionRecord>> decoded = Json::decodeHistory(*bytes);
    if (!decoded) {
        return {{},
                u"can't read the history in %1: %2"_s.arg(DataFolder::filePath(historyFile),
                                                          decoded.error().description())};
    }
    return {std::move(decoded).value(), std::nullopt};
}

// The user's boundary buffer draws the maps as the app does; without a readable settings
// file, the defaults, as the app would start with.
Settings readSettings()
{
    const std::optional<QByteArray> bytes = DataFolder::read(settingsFile);
    if (!bytes)
        return {};
    Decoded<Settings> decoded = Json::decodeSettings(*bytes);
    return decoded ? std::move(decoded).value() : Settings();
}

} // namespace

namespace ReportCommand {

std::optional<Format> formatOf(const QString &path)
{
    if (path.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        return Format::pdf;
    if (path.endsWith(u".csv"_s, Qt::CaseInsensitive))
        return Format::csv;
    return std::nullopt;
}

std::optional<QString> run(const QString &id, const QString &path)
{
    const std::optional<Format> format = formatOf(path);
    if (!format)
        return u"can't tell what to write from %1's name: use .pdf or .csv"_s.arg(path);

    const History history = readHistory();
    if (history.error)
        return history.error;
    if (history.records.isEmpty())
        return u"there are no missions in the history"_s;
    const QList<MissionRecord> &records = history.records;
    const auto record = id == latest
                            ? records.cbegin()
                            : std::find_if(records.cbegin(), records.cend(),
                                           [&id](const MissionRecord &r) { return r.id == id; });
    if (record == records.cend())
        return u"there is no mission %1 in the history"_s.arg(id);

    if (*format == Format::csv)
        return IncidentReport::writeCsv(*record, path);
    return IncidentReport::writePdf(*record, readSettings(), path);
}

} // namespace ReportCommand
