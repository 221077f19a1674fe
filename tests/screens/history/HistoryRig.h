#pragma once

#include "StoreFixture.h"
#include "model/MissionRecord.h"
#include "screens/history/HistoryView.h"

#include <QList>
#include <QString>

#include <memory>

// A history page on its own store and data folder, shown offscreen in a window of the given
// size.
class HistoryRig {
public:
    // A mission seen by the driveway camera that started `minutesAgo` before the fixture's
    // clock and lasted `seconds`.
    static MissionRecord record(const QString &id, Outcome outcome, int minutesAgo,
                                bool demo = false, int seconds = 90);

    // A store whose history is exactly `history` (an empty one included).
    AppStore &makeStore(const QList<MissionRecord> &history);
    HistoryView &show(QSize size = QSize(1100, 760));

    AppStore &store() { return m_fixture.store(); }
    StoreFixture &fixture() { return m_fixture; }
    HistoryView &view() { return *m_view; }
    // The texts of the placeholder are on screen.
    bool placeholderShown() const;

private:
    StoreFixture m_fixture;
    std::unique_ptr<HistoryView> m_view;
};
