#pragma once

#include "model/Settings.h"

#include <QList>
#include <QWidget>

class AppStore;
class ArmScheduleEditor;
class ChoiceGroup;
class QLabel;
class SBRow;
class SettingField;
class SettingsSlider;
class ToggleSwitch;
class QVBoxLayout;

// The settings page: how to reach the server (or stay in demo mode), the flight and safety
// limits, tracking, alerts, when the system arms itself, the rules the system keeps and what the
// app is. Every control
// writes straight into the store, which saves it; nothing waits for an "apply". The limits are
// the ones in force: settings.json's in demo mode, corvane's in linked mode, where they can be
// changed only while corvane answers, and an edit corvane refuses springs back with its
// sentence under the control.
class SettingsView : public QWidget {
    Q_OBJECT

public:
    SettingsView(AppStore &store, QWidget *parent);
    ~SettingsView() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeContent();
    SBRow *addRow(QVBoxLayout *column, const QString &label);
    void addSlider(SBRow *row, const QString &title, const QString &unit,
                   double SafetySettings::*field);
    void addTracking(SBRow *row);
    void addAlerts(SBRow *row);
    void addSchedule(SBRow *row);
    void addRules(SBRow *row);
    void addAbout(SBRow *row);
    void showSettings();
    void showLimits();

    // Read-modify-write of the store's current settings.
    template <typename Change>
    void edit(Change change);
    // Read-modify-write of the limits the page shows.
    template <typename Change>
    void editLimits(Change change);

    struct BoundSlider {
        SettingsSlider *slider;
        double SafetySettings::*field;
        QLabel *refusal;
    };

    AppStore &m_store;
    QLabel *m_connectLine = nullptr;
    QList<BoundSlider> m_sliders;
    ChoiceGroup *m_tracking = nullptr;
    QLabel *m_trackingNote = nullptr;
    QLabel *m_trackingRefusal = nullptr;
    QLabel *m_notifyMacLabel = nullptr;
    ToggleSwitch *m_notifyMac = nullptr;
    SettingField *m_ntfyTopic = nullptr;
    QLabel *m_ntfyRefusal = nullptr;
    ArmScheduleEditor *m_schedule = nullptr;
    QLabel *m_scheduleRefusal = nullptr;
};
