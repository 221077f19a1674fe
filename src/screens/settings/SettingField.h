#pragma once

#include <QLineEdit>

class QTimer;

// A rounded text field bound to one text setting. It reports the text once the edit settles
// (Return, leaving the field, or a short pause in typing), so typing a name costs one save
// rather than one per keystroke. A new value from the model never replaces what the user is
// typing: the field picks it up once it loses focus.
class SettingField : public QLineEdit {
    Q_OBJECT

public:
    SettingField(const QString &title, int width, QWidget *parent);

    // The value the model holds now.
    void showValue(const QString &value);
    QString value() const { return m_value; }

    // How long typing must pause before the text counts as settled.
    static constexpr int settleDelayMs = 500;

Q_SIGNALS:
    // The user's edit settled on `text`, which the validator (if any) accepts.
    void settled(const QString &text);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void settle();

    QTimer *const m_settleTimer;
    QString m_value;
    bool m_edited = false;
};
