#pragma once

#include "design/components/CardShadow.h"
#include "design/components/SBButtonStyle.h"

#include <QWidget>

class Headline;
class Paragraph;
class SBButton;

// A question over the window in the app's own look, as the approval alert is drawn: a navy
// scrim over everything and, centred on it, a white card with a headline, what the answer
// does, and two buttons, the one that acts first. It waits for nothing: the app goes on under
// it (a flight keeps flying, the picture keeps coming), and it goes away when answered, when
// told to, or with the window. Escape, or the second button, cancels; the focus starts on
// that safer answer and Tab stays within the card.
//
//   ╭ 24 ─────────────────────── 440 ───╮  radius 14, shadow below
//   │ Headline with emphasis?           │
//   │ 16                                │
//   │ What the answer does.             │
//   │ 24                                │
//   │ [ Act       ] 12 [ Cancel      ]  │
//   ╰ 24 ───────────────────────────────╯
class ConfirmOverlay : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardWidth = 440;
    static constexpr qreal cornerRadius = 14;

    struct Texts {
        QString lead;
        QString emphasis;
        QString tail;
        QString message;
        QString confirm;
        QString cancel;
    };

    // Covers the content of `anywhere`'s window (under a main window's menu bar) and takes
    // the focus. `confirmKind` is the acting button's look: danger for what cannot be undone.
    ConfirmOverlay(const Texts &texts, SBButtonStyle::Kind confirmKind, QWidget *anywhere);

    SBButton *confirmButton() const { return m_confirm; }
    SBButton *cancelButton() const { return m_cancel; }
    QString message() const;
    // Goes away as if cancelled.
    void dismiss();

Q_SIGNALS:
    void confirmed();
    void cancelled();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void answer(bool confirm);

    QWidget *m_card = nullptr;
    Headline *m_headline = nullptr;
    Paragraph *m_message = nullptr;
    SBButton *m_confirm = nullptr;
    SBButton *m_cancel = nullptr;
    CardShadow m_shadow;
    bool m_answered = false;
};
