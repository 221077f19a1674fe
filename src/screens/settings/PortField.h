#pragma once

#include "screens/settings/SettingField.h"

#include <optional>

// The server's TCP port as a whole number from 1 to 65535, written and read in the user's
// locale (its digits) without grouping: 8765, never 8,765. The field refuses anything else as
// it is typed or pasted; an edit left empty goes back to the port in use.
class PortField : public SettingField {
    Q_OBJECT

public:
    static constexpr qint64 lowest = 1;
    static constexpr qint64 highest = 65535;

    PortField(const QString &title, int width, QWidget *parent);

    void showPort(qint64 port);

    static QString portText(qint64 port);
    // The port that `text` spells, or none when it is not one.
    static std::optional<qint64> parsePort(const QString &text);

Q_SIGNALS:
    void portSettled(qint64 port);
};
