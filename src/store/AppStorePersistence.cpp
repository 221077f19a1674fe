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

void AppStore::clearDemoHistory()
{
    QList<MissionRecord> kept;
    for (const MissionRecord &r : std::as_const(m_history)) {
        if (!r.demo)
            kept.append(r);
    }
    setHistory(kept);
    saveHistory();
}
