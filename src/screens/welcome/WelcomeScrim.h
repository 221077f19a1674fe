#pragma once

#include <QWidget>

// The shade between the welcome picture and its text: deep navy behind the text at the
// leading edge, fading to nothing at the trailing edge so the picture shows there.
class WelcomeScrim : public QWidget {
    Q_OBJECT

public:
    explicit WelcomeScrim(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
