#pragma once

#include "design/components/ShownText.h"
#include "model/MissionRecord.h"

#include <QAbstractButton>
#include <QAccessible>

#include <optional>

class ArtImage;

// One mission in a list (recent activity, history): the snapshot thumbnail, who and which
// camera, the outcome, and when it started relative to now (with the flight time for
// flights, or "held back" for a sighting logged without asking the user, whose outcome says
// why). The whole row is one click target.
//
//   12 above
//   [thumbnail 64 × 40] 12 Title · Camera         (13 semibold, one line)
//                          3 Outcome sentence     (12, one line)
//                          3 5 minutes ago · flew 2:05   (11; or · held back)
//   12 below
//
// The row paints no background of its own, so a list can lay a selection behind it; its
// contents margins inset everything (a list that wants side padding sets them).
class ActivityRow : public QAbstractButton, public ShownText {
    Q_OBJECT

public:
    // A list whose rows a reader meets as its items gives them that role here: it has to be
    // given before the row tells of anything.
    ActivityRow(const MissionRecord &record, QWidget *parent,
                std::optional<QAccessible::Role> role = std::nullopt);
    ~ActivityRow() override;

    const MissionRecord &record() const { return m_record; }
    void setRecord(const MissionRecord &record);

    // The texts the row shows, for lists that reuse rows.
    static QString titleLine(const MissionRecord &record);
    static QString timeLine(const MissionRecord &record, const QDateTime &now);

    // The time line as shown now.
    QString shownTimeLine() const { return m_time; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QList<Piece> shownTexts() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Works the relative time out again for `now`; repaints only when the text changed. Runs on
    // every beat of the minutes ticker while the row is on screen.
    void refreshTime(const QDateTime &now);
    void placeThumbnail();
    void updateAccessibleText();
    int textHeight() const;
    // The room across for the three lines of text.
    qreal textRoom() const;

    MissionRecord m_record;
    ArtImage *const m_thumbnail;
    QString m_time;
};
