#pragma once

#include <QWidget>

class ToggleSwitch;

// One alert choice of a camera: its title over a short explanation, and the switch at the
// trailing end, centred on the two lines.
//
//   12 above
//   Title (13 medium)                          [switch]
//   2 Detail (11.5)
//   12 below
class CameraToggleRow : public QWidget {
    Q_OBJECT

public:
    CameraToggleRow(const QString &title, const QString &detail, QWidget *parent);

    ToggleSwitch *toggle() const { return m_toggle; }

private:
    ToggleSwitch *const m_toggle;
};
