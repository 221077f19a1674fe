// Corvane's own start, exactly as the app makes it, reporting when the main window is first
// painted and exiting there.
#include "FirstPaint.h"
#include "design/Art.h"
#include "shell/CorvaneApp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    CorvaneApp::prepare(app);

    CorvaneApp corvane;
    if (!corvane.claimDataFolder())
        return 1;
    FirstPaint::reportAndExit([] { return qint64(Art::cachedBytes()); });
    corvane.start();
    return app.exec();
}
