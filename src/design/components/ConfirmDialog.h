#pragma once

#include "design/components/CardShadow.h"
#include "design/components/SBButtonStyle.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class Headline;
class Paragraph;
class SBButton;

// The app's own question before it does something the user may not have meant: a white card in
// the middle of the window, which dims under it with the approval alert's navy scrim, holding a
// headline, a sentence and two buttons, the one that changes nothing first. The dialog is modal
// to the window: Tab keeps to its buttons, and Escape, a click on the scrim and the first button
// all cancel. The focus starts on the first button, so Return never does the deed by accident.
// Answered either way it goes, and the focus goes back where it was.
//
//   ┌ card 440 wide, radius 14 ─────────────────────────┐
//   │ 28 padding                                         │
//   │ Headline                               (display 22) │
//   │ 12                                                 │
//   │ The sentence, wrapping.                  (text 14)  │
//   │ 24                                                 │
//   │                          [ Cancel ] 12 [ Do it ]    │
//   └────────────────────────────────────────────────────┘
class ConfirmDialog : public QWidget {
    Q_OBJECT

public:
    struct Texts {
        QString title;
        QString message;
        QString confirm;
        QString cancel;
    };

    // Over the whole of `over`'s window; it is not shown until open().
    ConfirmDialog(const Texts &texts, SBButtonStyle::Kind confirmKind, QWidget *over);

    void open();
    SBButton *confirmButton() const { return m_confirm; }
    SBButton *cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void confirmed();
    void cancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void answer(bool confirmed);

    QWidget *m_card;
    SBButton *m_cancel;
    SBButton *m_confirm;
    CardShadow m_shadow;
    QPointer<QWidget> m_focusBefore;
    bool m_answered = false;
};
