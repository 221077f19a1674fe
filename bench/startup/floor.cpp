// The floor of the start-up comparison: the least a Qt Widgets program does to put one empty
// window of Corvane's size on screen. It reports when the window is first painted and exits.
#include "FirstPaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1360, 860);
    FirstPaint::reportAndExit([] { return qint64(0); });
    window.show();
    return app.exec();
}
