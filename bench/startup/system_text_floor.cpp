// A third, informative floor: the empty window of the floor with one line of text in the
// desktop's default face, so nothing of the app's own is registered. It shows what showing
// any text at all costs a start. It reports when the window is first painted and exits.
#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int margin = 24;

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1360, 860);
    auto *line = new QLabel(u"Corvane"_s, &window);
    line->move(margin, margin);
    FirstPaint::reportAndExit([] { return qint64(0); });
    window.show();
    return app.exec();
}
