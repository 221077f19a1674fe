#include "AppStore.h"
#include "DataFolder.h"
#include "DemoHistory.h"
#include "JsonCoding.h"

#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace {

// The history in memory has no limit; the file keeps the newest missions only, so every save
// stays small.
constexpr qsizetype savedRecordLimit = 200;

} // namespace

void AppStore::saveSettings()
{
    DataFolder::write(u"settings.json"_s, Json::encode(m_settings));
}

void AppStore::saveHistory()
{
    DataFolder::write(u"history.json"_s,
                      Json::encode(m_history.first(std::min(m_history.size(), savedRecordLimit))));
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
