#pragma once

#include "model/LiveState.h"

#include <QWidget>

class AppStore;
class ArtImage;
class CameraSnoozeRow;
class CameraStatusPill;
class QLabel;
class ToggleSwitch;

// One camera: its snapshot with whether it is live, its name, whether its alerts are snoozed,
// and the two switches that decide what it alerts on. Flipping a switch stores an explicit
// choice for this camera only, in the limits in force (corvane's in linked mode); the switches
// follow them wherever they are changed, and a switch corvane refused flips back with its
// sentence below it. A snooze goes the same way, and ends by itself at its time.
//
//   ╭ snapshot, card-wide, 190 high ─────────╮
//   │ 12 (● LIVE)                            │
//   ╰────────────────────────────────────────╯
//   12 Name
//   12 Snooze alerts  |  Snoozed until 21:30  Resume now
//   12 ────────────────────────────────────────
//      Faces it doesn't recognise      [switch]
//      ────────────────────────────────────────
//      Any person, even without a face [switch]
//      ────────────────────────────────────────
class CameraCard : public QWidget {
    Q_OBJECT

public:
    CameraCard(AppStore &store, const CameraInfo &camera, QWidget *parent);

    const CameraInfo &camera() const { return m_camera; }
    // The same camera (by id) as the live state now has it: name, still, online.
    void setCamera(const CameraInfo &camera);

    ToggleSwitch *facesSwitch() const { return m_faces; }
    ToggleSwitch *peopleSwitch() const { return m_people; }
    CameraStatusPill *statusPill() const { return m_pill; }
    CameraSnoozeRow *snoozeRow() const { return m_snooze; }

    // A switch's accessible name: its title after the camera's name, "Driveway: faces it…".
    static QString switchName(const QString &cameraName, const QString &title);

private:
    void nameSwitches();
    void showSettings();
    void showSnooze();
    void setFaces(bool on);
    void setPeople(bool on);

    AppStore &m_store;
    CameraInfo m_camera;
    ArtImage *m_snapshot = nullptr;
    CameraStatusPill *m_pill = nullptr;
    QLabel *m_name = nullptr;
    CameraSnoozeRow *m_snooze = nullptr;
    QLabel *m_snoozeRefusal = nullptr;
    ToggleSwitch *m_faces = nullptr;
    ToggleSwitch *m_people = nullptr;
    QLabel *m_facesRefusal = nullptr;
    QLabel *m_peopleRefusal = nullptr;
};
