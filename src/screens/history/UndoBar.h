#pragma once

#include <QBasicTimer>
#include <QWidget>

#include <functional>

class QLabel;
class TextButton;

// The line at the foot of the history that offers to take the last deletion back: what went,
// and "Undo", for ten seconds. A newer deletion's offer takes the place of an older one's.
//
//   Record deleted  8  Undo
class UndoBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int offerMs = 10'000;

    explicit UndoBar(QWidget *parent);

    void offer(const QString &message, std::function<void()> undo);
    // Takes the offer back unused.
    void withdraw();
    bool isOffering() const { return m_offering; }
    QString message() const;
    TextButton *undoButton() const { return m_button; }
    // How long an offer stands; the tests' own, not the ten seconds.
    void setOfferMs(int ms);

Q_SIGNALS:
    // An offer was made, taken or ran out.
    void offeringChanged(bool offering);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void undo();

    QLabel *m_message;
    TextButton *m_button;
    std::function<void()> m_undo;
    bool m_offering = false;
    QBasicTimer m_timer;
    int m_offerMs = offerMs;
};
