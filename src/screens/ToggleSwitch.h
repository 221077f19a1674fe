#pragma once

#include <QAbstractButton>
#include <QColor>

// A small switch-style toggle, tinted when on. Operable from the keyboard (Space toggles it)
// and named for assistive technology by the title it is given.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT

public:
    ToggleSwitch(const QString &accessibleTitle, QWidget *parent);

    QSize sizeHint() const override;
};
