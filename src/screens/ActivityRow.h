#pragma once

#include "MissionRecord.h"

#include <QAbstractButton>

// One mission in a list (recent activity, history): the snapshot thumbnail, who and which
// camera, the outcome, and when it started relative to now (with the flight time for
// flights). The whole row is one click target.
class ActivityRow : public QAbstractButton {
    Q_OBJECT

public:
    ActivityRow(const MissionRecord &record, QWidget *parent);

    const MissionRecord &record() const { return m_record; }
    void setRecord(const MissionRecord &record);

    // The texts the row shows, for lists that reuse rows.
    static QString titleLine(const MissionRecord &record);
    static QString timeLine(const MissionRecord &record, const QDateTime &now);

private:
    MissionRecord m_record;
};
