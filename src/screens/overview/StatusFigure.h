#pragma once

#include <QWidget>

class OneLineText;

// One key figure of the overview's status strip: a small upper-case label, the value in large
// type with monospaced digits, and a line of detail under it. Takes the width it is given and
// keeps its content at the leading edge.
class StatusFigure : public QWidget {
    Q_OBJECT

public:
    StatusFigure(const QString &label, QWidget *parent);

    QString value() const;
    QString detail() const;
    // Each repaints only when its text changed.
    void setValue(const QString &value);
    void setDetail(const QString &detail);

private:
    void updateAccessibleName();

    const QString m_label;
    OneLineText *const m_value;
    OneLineText *const m_detail;
};
