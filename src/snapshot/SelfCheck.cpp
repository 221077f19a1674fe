#include "snapshot/SelfCheck.h"

#include "store/AppStore.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QSize contentSize{1360, 860};
// Windows this narrow are panels (a tray menu, a tooltip), not the main window.
constexpr int narrowestMainWindow = 600;

QWidget *mainWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->width() > narrowestMainWindow)
            return window;
    }
    return nullptr;
}

// The window's content: below the menu bar, as the user sees the app.
QWidget *contentOf(QWidget *window)
{
    if (auto *main = qobject_cast<QMainWindow *>(window); main && main->centralWidget())
        return main->centralWidget();
    return window;
}

void resizeContent()
{
    QWidget *window = mainWindow();
    if (!window)
        return;
    const QSize frame = window->size() - contentOf(window)->size();
    window->resize(contentSize + frame);
}

void shot(const QString &folder, const QString &name)
{
    QWidget *window = mainWindow();
    if (!window)
        return;
    const QPixmap picture = contentOf(window)->grab();
    if (picture.isNull())
        return;
    picture.save(folder + u'/' + name + u".png"_s, "PNG");
}

// Schedules the steps one after another on the main event loop, each `delay` seconds after
// the one before, all relative to the start of the tour.
class Schedule {
public:
    explicit Schedule(double startSeconds)
        : m_clock(startSeconds)
    {}

    void at(double delay, std::function<void()> action)
    {
        m_clock += delay;
        QTimer::singleShot(qRound(m_clock * 1000), Qt::PreciseTimer, qApp, std::move(action));
    }

private:
    double m_clock;
};

} // namespace

namespace SelfCheck {

void runIfRequested(AppStore &store)
{
    const QString folder = qEnvironmentVariable("CV_SNAPSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);

    AppStore *s = &store;
    Schedule tour(2.0);
    tour.at(0.0, resizeContent);
    tour.at(1.0, [s, folder] {
        shot(folder, u"00-welcome"_s);
        s->setShowWelcome(false);
        Settings onboarded = s->settings();
        onboarded.onboarded = true;
        s->setSettings(onboarded);
    });
    tour.at(1.0, [s] { s->setSection(Section::overview); });
    tour.at(1.0, [folder] { shot(folder, u"01-overview"_s); });
    tour.at(0.5, [s] { s->setSection(Section::history); });
    tour.at(1.0, [folder] { shot(folder, u"03-history"_s); });
    tour.at(0.5, [s] { s->setSection(Section::cameras); });
    tour.at(1.0, [folder] { shot(folder, u"04-cameras"_s); });
    tour.at(0.5, [s] { s->setSection(Section::settings); });
    tour.at(1.0, [folder] { shot(folder, u"05-settings"_s); });
    tour.at(0.5, [s] {
        s->setSection(Section::overview);
        s->simulate(Scenario::driveway);
    });
    tour.at(2.0, [folder] { shot(folder, u"06-approval"_s); });
    tour.at(0.5, [s] { s->send(Command::approve); });
    tour.at(24.0, [folder] { shot(folder, u"02-live"_s); });
    tour.at(0.5, [s] { s->setSection(Section::overview); });
    tour.at(1.0, [folder] { shot(folder, u"07-overview-flying"_s); });
    tour.at(0.5, [s] {
        s->setSection(Section::live);
        s->send(Command::returnHome);
    });
    // Flying home at 9 m/s, the drone is over its pad within seconds and docked well before
    // 20 s have passed, so the picture of it on its way is taken 2 s after the command. The
    // quit keeps its time: the landing and the mission's record come before it.
    tour.at(2.0, [folder] { shot(folder, u"08-live-returning"_s); });
    tour.at(19.0, [] { QApplication::quit(); });
}

} // namespace SelfCheck
