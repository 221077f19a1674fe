#pragma once

#include "model/SnoozeLength.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class QLabel;
class QMenu;
class TextButton;

// Whether a camera's alerts are snoozed, under its name: a button that opens the snooze lengths
// or, while it is snoozed, until when and a button that resumes it at once.
//
//   Snooze alerts                            or   Snoozed until 21:30  12  Resume now
//   (12.5 semibold, blue)                         (12.5, caution)          (12.5 semibold, blue)
class CameraSnoozeRow : public QWidget {
    Q_OBJECT

public:
    explicit CameraSnoozeRow(QWidget *parent);

    // The snooze's end while the camera is snoozed at `now`, else none.
    void showSnooze(const std::optional<QDateTime> &end, const QDateTime &now);
    // While the limits cannot be changed (linked mode, corvane out of reach) nothing can be
    // chosen.
    void setEditable(bool editable);

    // "Snoozed until 21:30", or empty while the camera is not snoozed.
    QString snoozedText() const;
    TextButton *snoozeButton() const { return m_snooze; }
    TextButton *resumeButton() const { return m_resume; }
    QMenu *lengths() const { return m_lengths; }

Q_SIGNALS:
    void snoozeChosen(SnoozeLength length);
    void resumeClicked();

private:
    TextButton *const m_snooze;
    QLabel *const m_until;
    TextButton *const m_resume;
    QMenu *const m_lengths;
    std::optional<QDateTime> m_end;
};
