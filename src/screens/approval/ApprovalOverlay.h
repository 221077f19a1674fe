#pragma once

#include "design/components/CardShadow.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class AppStore;
class ApprovalCard;

// The alert over the whole window while a launch waits for the user: a navy scrim over
// everything and, centred on it, the card with the camera still, the facts and the two
// answers. It never closes itself; the phase that follows the answer (or the expiry) takes it
// away. Escape ignores the alert; Ctrl+Return (the window's Drone menu) launches. While it is
// shown, Tab moves only between its own buttons.
class ApprovalOverlay : public QWidget {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // The time left counts down against `clock`; an empty one reads the store's state clock.
    ApprovalOverlay(AppStore &store, QWidget *parent, Clock clock = {});

    ApprovalCard *card() const { return m_card; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    // The focus the overlay is given goes on to the answer it asks for.
    void focusInEvent(QFocusEvent *event) override;

private:
    void refresh();

    AppStore &m_store;
    ApprovalCard *m_card = nullptr;
    CardShadow m_shadow;
};
