// The informative floors: the empty window of the floor with one line of text. Any window that
// shows text sets up the font database first, which the empty floor never does; these show how
// much of a start that alone takes. Built twice: in the desktop's default face, with nothing of
// the app's registered or linked, and (CORVANE_TEXT_FLOOR_IN_APP_FACE) in the app's bundled
// face. It reports when the window is first painted and exits.
#include "FirstPaint.h"

#ifdef CORVANE_TEXT_FLOOR_IN_APP_FACE
#include "design/SBFont.h"
#endif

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
#ifdef CORVANE_TEXT_FLOOR_IN_APP_FACE
    constexpr qreal textSize = 13;
    SBFont::registerBundled();
    line->setFont(SBFont::text(textSize));
#endif
    line->move(margin, margin);
    FirstPaint::reportAndExit([] { return qint64(0); });
    window.show();
    return app.exec();
}
