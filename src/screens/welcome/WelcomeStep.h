#pragma once

#include <QWidget>

class Paragraph;
class QLabel;

// One numbered step of the welcome: the number in the accent, beside a title and a wrapping
// description, the number on the title's baseline.
class WelcomeStep : public QWidget {
    Q_OBJECT

public:
    WelcomeStep(const QString &number, const QString &title, const QString &body, QWidget *parent);

    QString title() const;
    QString body() const;

private:
    QLabel *const m_number;
    QLabel *const m_title;
    Paragraph *const m_body;
};
