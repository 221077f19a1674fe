#pragma once

#include <QColor>
#include <QWidget>

class AppStore;
class ClampedText;
class Dot;
class QLabel;
class StatusDot;
struct LiveState;

// The dark column at the left of the window: the brand, one row per section and, at the
// bottom, the live status: the phase, armed with battery, the link to the server (on up to two
// lines) and, while a file cannot be saved, why. In linked mode, before the first state from the
// server, the status claims nothing, and once states stop coming it says when the last one came.
class Sidebar : public QWidget {
    Q_OBJECT

public:
    Sidebar(AppStore &store, QWidget *parent);

    // The status dot's colour: lilac for a pending alert, teal docked and armed, muted docked
    // and disarmed, soft blue in the air.
    static QColor phaseColor(const LiveState &state);
    // "Armed · 88% battery", or "Disarmed".
    static QString armedLine(const LiveState &state);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *makeBrand();
    QWidget *makeStatus();
    void updateStatus();
    void updateLink();
    void updateSaveProblem();

    AppStore &m_store;
    StatusDot *m_phaseDot = nullptr;
    QLabel *m_phaseLabel = nullptr;
    QLabel *m_armedLabel = nullptr;
    Dot *m_linkDot = nullptr;
    ClampedText *m_linkLabel = nullptr;
    QLabel *m_saveProblem = nullptr;
};
