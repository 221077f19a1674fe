#pragma once

#include "design/components/SBRow.h"

class AppStore;
class ChoiceGroup;
class Dot;
class PortField;
class QLabel;
class SBButton;
class SettingField;
class TextButton;

// The "Connection" row of the settings page: demo mode or the corvane server on the user's
// network; in linked mode also the server's address, "Pair…" and, once paired, "Forget this
// server", how the link stands and where the app API is described.
class ConnectionRow : public SBRow {
    Q_OBJECT

public:
    ConnectionRow(AppStore &store, QWidget *parent);

private:
    void showSettings();
    void showLinkStatus();
    void showPairing();
    void openPairing();

    AppStore &m_store;
    ChoiceGroup *const m_mode;
    SettingField *const m_host;
    PortField *const m_port;
    QWidget *const m_address;
    SBButton *const m_pair;
    TextButton *const m_forget;
    QWidget *const m_pairing;
    Dot *const m_statusDot;
    QLabel *const m_statusText;
    QWidget *const m_status;
    QLabel *const m_apiNote;
};
