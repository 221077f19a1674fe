#pragma once

#include "model/MissionRecord.h"

#include <QList>
#include <QWidget>

class ActivityRow;
class Hairline;
class QLabel;
class QVBoxLayout;
class TextButton;

// The overview's column of the newest missions: a row for each of the latest five, each under
// a hairline, a sentence while there are none, and the way to the whole history.
class RecentActivity : public QWidget {
    Q_OBJECT

public:
    static constexpr qsizetype shownRecords = 5;

    explicit RecentActivity(QWidget *parent);

    // Newest first, as the store keeps it; rows are reused, so an equal history repaints nothing.
    void setHistory(const QList<MissionRecord> &history);

    QList<ActivityRow *> rows() const { return m_rows; }
    bool showsEmptySentence() const;

Q_SIGNALS:
    void recordClicked(const QString &id);
    void allActivityClicked();

private:
    QVBoxLayout *m_list = nullptr;
    QList<ActivityRow *> m_rows;
    QList<Hairline *> m_rules;
    QLabel *m_empty = nullptr;
    TextButton *m_all = nullptr;
};
