#pragma once

#include "model/MissionRecord.h"
#include "model/Settings.h"
#include "simulator/Simulator.h"

#include <QDateTime>
#include <QList>

#include <optional>

// Missions as the simulator records them: flights approved after a few seconds and sent home
// or left to follow the visitor off the grounds, and alerts that ran out, one every few hours.
// The history benchmarks read and write the same realistic file.
inline QList<MissionRecord> recordedHistory(qsizetype count)
{
    const QDateTime newest = QDateTime::fromSecsSinceEpoch(1'718'000'000, Qt::UTC);
    const Settings settings;
    QList<MissionRecord> out;
    for (qsizetype i = 0; out.size() < count; ++i) {
        const Scenario scenario = allCases<Scenario>()[size_t(i % 3)];
        const std::optional<double> approve =
            i % 4 == 3 ? std::nullopt : std::optional<double>(3.0 + double(i % 7));
        const std::optional<double> home =
            i % 2 ? std::optional<double>(25.0 + double(i % 50)) : std::nullopt;
        if (auto r =
                Simulator::rehearse(scenario, approve, home, newest.addSecs(-i * 9000), settings)) {
            r->demo = false;
            out.append(*r);
        }
    }
    return out;
}
