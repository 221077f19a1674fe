#pragma once

#include "model/LiveState.h"
#include "model/MissionRecord.h"
#include "model/Settings.h"

#include <QScrollArea>

#include <optional>

class AppStore;
class ArtImage;
class Eyebrow;
class Headline;
class QLabel;
class RecordLog;
class SBRow;
class SiteMap;

// The full record of one mission: when it was and how it ended, its paths replayed on the
// site map beside the camera's snapshot, who was seen and by which camera, the flight's figures
// for missions that flew, and the mission's log. Scrolls when taller than the pane.
//
//   32 ┌ 48 above ─────────────────────────────────────────────┐ 32
//      │ EYEBROW DATE · DEMO                                   │
//      │ Outcome sentence                                      │ 24
//      │ [replay map, the width left]  24  [snapshot 260 × 160] │
//      │                                   caption              │ 24
//      │ WHO / SEEN BY / FLIGHT / LOG rows                      │
//      └ 32 below ──────────────────────────────────────────────┘
class RecordDetail : public QScrollArea {
    Q_OBJECT

public:
    RecordDetail(AppStore &store, QWidget *parent);

    // Updates only what differs; another mission starts again at the top.
    void setRecord(const MissionRecord &record);
    const std::optional<MissionRecord> &record() const { return m_record; }

    SiteMap *replayMap() const { return m_map; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The map shows the grounds as they are now, with nobody on them and the drone on its pad,
    // under the mission's paths; the store's ticks that change none of that leave it alone.
    void updateMap();

    AppStore &m_store;
    std::optional<MissionRecord> m_record;
    Eyebrow *m_eyebrow = nullptr;
    Headline *m_headline = nullptr;
    SiteMap *m_map = nullptr;
    ArtImage *m_snapshot = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_who = nullptr;
    QLabel *m_seenBy = nullptr;
    SBRow *m_flightRow = nullptr;
    QLabel *m_flight = nullptr;
    RecordLog *m_log = nullptr;
    std::optional<LiveState> m_mapState;
    Settings m_mapSettings;
};
