#include "model/JsonCoding.h"
#include "store/AppStore.h"
#include "store/DemoHistory.h"

#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace {

// The history in memory has no limit; the file keeps the newest missions only, so every save
// stays small.
constexpr qsizetype savedRecordLimit = 200;

} // namespace

void AppStore::saveSettings()
{
    m_files.save(u"settings.json"_s, [settings = m_settings] { return Json::encode(settings); });
}

void AppStore::saveHistory()
{
    // A copy of the list shares every record with the store's, so handing it over costs no
    // more than counting references.
    m_files.save(u"history.json"_s,
                 [records = m_history.first(std::min(m_history.size(), savedRecordLimit))] {
                     return Json::encode(records);
                 });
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
