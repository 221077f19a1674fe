#pragma once

#include <QAbstractButton>

// The replay's play and pause button: a square primary button (SBButtonStyle) with a play
// triangle while stopped and two bars while playing, named for what a press does.
//
//   ╭ 34 ──────╮
//   │    ▶     │  glyph 12 high, centred; pressed at 75 %, focus ring inside the outline
//   ╰──────────╯
class ReplayPlayButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit ReplayPlayButton(QWidget *parent);

    bool showsPause() const { return m_playing; }
    void setPlaying(bool playing);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintButton(QPainter &painter, bool focusRing) const;

    bool m_playing = false;
};
