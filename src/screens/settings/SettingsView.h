#pragma once

#include "model/Settings.h"

#include <QList>
#include <QWidget>

class AppStore;
class ChoiceGroup;
class QLabel;
class SBRow;
class SettingField;
class SettingsSlider;
class ToggleSwitch;
class QVBoxLayout;

struct SliderRange;

// The settings page: how to reach the server (or stay in demo mode), the flight and safety
// limits, tracking, alerts, the rules the system keeps and what the app is. Every control
// writes straight into the store's settings, which saves them; nothing waits for an "apply".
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
    void addSlider(SBRow *row, const QString &title, SliderRange range, const QString &unit,
                   double Settings::*field);
    void addTracking(SBRow *row);
    void addAlerts(SBRow *row);
    void addRules(SBRow *row);
    void addAbout(SBRow *row);
    void showSettings();

    // Read-modify-write of the store's current settings.
    template <typename Change>
    void edit(Change change);

    struct BoundSlider {
        SettingsSlider *slider;
        double Settings::*field;
    };

    AppStore &m_store;
    QList<BoundSlider> m_sliders;
    ChoiceGroup *m_tracking = nullptr;
    QLabel *m_trackingNote = nullptr;
    QLabel *m_notifyMacLabel = nullptr;
    ToggleSwitch *m_notifyMac = nullptr;
    SettingField *m_ntfyTopic = nullptr;
};
