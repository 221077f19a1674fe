// A second, informative floor: the empty window of the floor with one line of text in the
// app's bundled face. Any window that shows text sets up the font database first, which the
// empty floor never does; this shows how much of a start that alone takes. It reports when
// the window is first painted and exits.
#include "FirstPaint.h"
#include "SBFont.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qreal textSize = 13;
constexpr int margin = 24;

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1360, 860);
    SBFont::registerBundled();
    auto *line = new QLabel(u"Corvane"_s, &window);
    line->setFont(SBFont::text(textSize));
    line->move(margin, margin);
    FirstPaint::reportAndExit([] { return qint64(0); });
    window.show();
    return app.exec();
}
