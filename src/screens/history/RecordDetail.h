#pragma once

#include "model/LiveState.h"
#include "model/MissionRecord.h"
#include "model/Settings.h"
#include "screens/history/ReportWriter.h"

#include <QScrollArea>

#include <optional>

class AppStore;
class ArtImage;
class BesideOrBelow;
class Eyebrow;
class Headline;
class PullDownButton;
class QLabel;
class QVBoxLayout;
class RecordLog;
class ReplayClock;
class ReplayTransport;
class SBButton;
class SavedReportLine;
class SBRow;
class SiteMap;

// The full record of one mission: when it was and how it ended, its paths replayed on the
// site map beside the camera's snapshot, who was seen and by which camera, the flight's figures
// for missions that flew, and the mission's log. Scrolls when taller than the pane.
//
//   32 ┌ 48 above ─────────────────────────────────────────────┐ 32
//      │ EYEBROW DATE · DEMO          [Save report…] [More ⌄] │
//      │ Outcome sentence                                      │ 24
//      │ [replay map, the width left]  24  [snapshot 260 × 160] │
//      │ 12                                caption              │
//      │ [▶] [scrubber] 0:42 / 2:05 [1×][4×][16×]               │ 24
//      │ WHO / SEEN BY / FLIGHT / LOG rows                      │
//      └ 32 below ──────────────────────────────────────────────┘
//
// In a narrow pane the snapshot goes under the replay, the buttons under the headline, and the
// sides close in to 24.
//
// Space, Left and Right, Home and End run the replay wherever the focus is in the record.
//
// The map shows the whole mission still until the replay is played or moved; from then on it
// shows the replay's moment, and the log marks the latest notice by then. Another mission
// starts again from its still picture.
class RecordDetail : public QScrollArea {
    Q_OBJECT

public:
    RecordDetail(AppStore &store, QWidget *parent);

    // Updates only what differs; another mission starts again at the top.
    void setRecord(const MissionRecord &record);
    const std::optional<MissionRecord> &record() const { return m_record; }

    SiteMap *replayMap() const { return m_map; }
    ReplayClock *replayClock() const { return m_clock; }
    ReplayTransport *transport() const { return m_transport; }
    RecordLog *log() const { return m_log; }
    SBButton *saveButton() const { return m_save; }
    PullDownButton *moreButton() const { return m_more; }
    SavedReportLine *savedLine() const { return m_saved; }

    // "Save report…" shows only with a writer. Saved, the report's folder is remembered for the
    // next one and a line under the button names the file, with links to open it and to show it
    // in its folder.
    void setReportWriter(ReportWriter writer);

Q_SIGNALS:
    // "Delete record…" was chosen for the mission shown; deleting waits for the user to confirm.
    void deleteRequested(const QString &id);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The map shows the grounds as they are now, with nobody on them and the drone on its pad,
    // under the mission's paths; the store's ticks that change none of that leave it alone.
    void updateMap();
    void replayMoved();
    void saveReport();
    // The folder the save dialog opens in.
    QString reportFolder() const;
    // The desktop's save dialog, offering the report or the replay's samples.
    static QString askReportPath(QWidget *parent, const QString &suggested);

    AppStore &m_store;
    std::optional<MissionRecord> m_record;
    QVBoxLayout *m_column = nullptr;
    BesideOrBelow *m_pictures = nullptr;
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
    ReplayClock *m_clock = nullptr;
    ReplayTransport *m_transport = nullptr;
    SBButton *m_save = nullptr;
    PullDownButton *m_more = nullptr;
    SavedReportLine *m_saved = nullptr;
    ReportWriter m_writer;
    std::optional<LiveState> m_mapState;
    SafetySettings m_mapSettings;
};
