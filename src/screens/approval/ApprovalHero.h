#pragma once

#include "model/LiveState.h"

#include <QWidget>

class ArtImage;
class Eyebrow;
class Headline;

// The top of the approval card: the still of the camera that saw the visitor, darkened towards
// the bottom, with who and where over it and the headline naming the place.
//
//   ╭───────────────────────── card width × 250 ─────────────────────────╮ top corners rounded
//   │ camera still (fill)                                                 │
//   │ ··· clear at mid-height, navy 95 % at the bottom ···                │
//   │ 24  • UNKNOWN PERSON · DRIVEWAY CAMERA                              │
//   │ 24  Someone you don't know is at the driveway.            24        │
//   ╰ 24 ─────────────────────────────────────────────────────────────────╯
class ApprovalHero : public QWidget {
    Q_OBJECT

public:
    static constexpr int heroHeight = 250;

    ApprovalHero(qreal cornerRadius, QWidget *parent);

    void setState(const LiveState &state);

    QString snapshot() const { return m_snapshot; }
    Eyebrow *eyebrow() const { return m_eyebrow; }
    Headline *headline() const { return m_headline; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    const qreal m_cornerRadius;
    ArtImage *const m_still;
    QWidget *const m_shade;
    Eyebrow *const m_eyebrow;
    Headline *const m_headline;
    QString m_snapshot;
};
