#pragma once

#include <QWidget>

class Dot;
class QLabel;

// The overview's status line of what holds alerts back (snoozed cameras, the arming schedule),
// under the headline: a small dot, in the caution colour while alerts are held back now, and
// the sentence. The overview hides it when nothing does.
//
//   ● 6 │ 2 cameras snoozed · armed by schedule until 07:00   (12.5, body)
class QuietStatusLine : public QWidget {
    Q_OBJECT

public:
    explicit QuietStatusLine(QWidget *parent);

    QString text() const;
    bool showsCaution() const;
    // Repaints only what changed.
    void setLine(const QString &text, bool caution);

private:
    Dot *const m_dot;
    QLabel *const m_text;
};
