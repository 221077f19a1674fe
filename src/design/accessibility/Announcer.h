#pragma once

#include <QWidget>

// A small object of role alert that a screen reader speaks when it appears: each announcement
// puts the text on it and shows it afresh, which is what readers on this desktop listen for,
// and sends an alert event for those that listen for that. It takes no room and paints nothing.
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &text);
    QString lastAnnouncement() const { return accessibleName(); }
};
