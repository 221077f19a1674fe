#pragma once

#include <QDialog>

class AppStore;
class QLabel;
class QLineEdit;
class SBButton;

// Pairs this computer with corvane at the address in the settings: the code corvane printed
// and this computer's name for corvane's log (its host name unless changed). It closes once
// the pairing is kept; a failure stays on it, in a sentence, for another try.
//
//   Pair with corvane
//   Enter the code corvane printed …
//   Pairing code     [4821-3907        ]
//   Computer's name  [study-pc         ]
//   <error or "Pairing…">
//                          [Cancel] [Pair]
class PairingDialog : public QDialog {
    Q_OBJECT

public:
    PairingDialog(AppStore &store, QWidget *parent);

private:
    void pair();
    void showOutcome(const std::optional<QString> &problem);

    AppStore &m_store;
    QLineEdit *const m_code;
    QLineEdit *const m_name;
    QLabel *const m_message;
    SBButton *const m_pair;
};
