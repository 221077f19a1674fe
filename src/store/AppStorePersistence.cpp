#include "model/JsonCoding.h"
#include "store/AppStore.h"
#include "store/DemoHistory.h"

#include <QFileInfo>
#include <QTimeZone>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// The history in memory has no limit; the file keeps the newest missions only, so every save
// stays small.
constexpr qsizetype savedRecordLimit = 200;

const QString settingsFile = u"settings.json"_s;
const QString historyFile = u"history.json"_s;

} // namespace

void AppStore::saveSettings()
{
    queueSave(settingsFile);
    if (m_failedSaves.contains(historyFile))
        queueSave(historyFile);
}

void AppStore::saveHistory()
{
    queueSave(historyFile);
    if (m_failedSaves.contains(settingsFile))
        queueSave(settingsFile);
}

void AppStore::queueSave(const QString &fileName)
{
    if (fileName == settingsFile) {
        m_files.save(settingsFile, [settings = m_settings] { return Json::encode(settings); });
        return;
    }
    // A copy of the list shares every record with the store's, so handing it over costs no
    // more than counting references.
    m_files.save(historyFile,
                 [records = m_history.first(std::min(m_history.size(), savedRecordLimit))] {
                     return Json::encode(records);
                 });
}

void AppStore::saveEnded(const QString &filePath, const std::optional<QString> &failure)
{
    const QString fileName = QFileInfo(filePath).fileName();
    const std::optional<QString> shown = saveProblem();
    if (failure) {
        // Once for each run of failures of a file, not at every change that tries it again.
        if (!m_failedSaves.contains(fileName)) {
            std::fputs(qPrintable(u"corvane: couldn't save %1: %2\n"_s.arg(filePath, *failure)),
                       stderr);
        }
        m_failedSaves.insert(fileName, *failure);
    } else {
        m_failedSaves.remove(fileName);
    }
    if (saveProblem() != shown)
        Q_EMIT saveProblemChanged();
}

std::optional<QString> AppStore::saveProblem() const
{
    // The history first: it holds what happened, and losing it is the worse.
    for (const auto &[fileName, what] :
         {std::pair(historyFile, u"history"_s), std::pair(settingsFile, u"settings"_s)}) {
        if (const auto failed = m_failedSaves.constFind(fileName); failed != m_failedSaves.cend())
            return u"Couldn't save your %1 \u2014 %2"_s.arg(what, *failed);
    }
    return std::nullopt;
}

void AppStore::waitForSaves()
{
    m_files.wait();
}

void AppStore::seedHistory()
{
    setHistory(DemoHistory::make(m_settings, now(), QTimeZone::systemTimeZone()));
    saveHistory();
}

RemovedRecords AppStore::clearDemoHistory()
{
    QList<MissionRecord> kept;
    const RemovedRecords removed =
        RemovedRecords::take(m_history, [](const MissionRecord &r) { return r.demo; }, kept);
    setHistory(kept);
    saveHistory();
    return removed;
}

RemovedRecords AppStore::deleteRecord(const QString &id)
{
    QList<MissionRecord> kept;
    const RemovedRecords removed =
        RemovedRecords::take(m_history, [&id](const MissionRecord &r) { return r.id == id; }, kept);
    if (removed.isEmpty())
        return removed;
    setHistory(kept);
    saveHistory();
    return removed;
}

void AppStore::restoreRecords(const RemovedRecords &removed)
{
    if (removed.isEmpty())
        return;
    setHistory(removed.putBack(m_history));
    saveHistory();
}
