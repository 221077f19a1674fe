#pragma once

#include <QProcess>
#include <QString>

// An X server of the test's own (Xvfb on the first free display), stopped with this object.
// Start it before the application object, then point DISPLAY at it:
//
//     XvfbDisplay x;
//     if (x.start())
//         qputenv("DISPLAY", x.name().toLocal8Bit());
class XvfbDisplay {
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay &) = delete;
    XvfbDisplay &operator=(const XvfbDisplay &) = delete;

    // Starts the server and waits until it takes connections. False, with errorString(), when
    // it can't.
    bool start();
    // ":N".
    QString name() const { return m_name; }
    QString errorString() const { return m_error; }

private:
    QProcess m_server;
    QString m_name;
    QString m_error;
};
