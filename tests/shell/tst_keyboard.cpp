// A whole mission with the keyboard alone, in the real window: the focus is where the user
// needs it at every step and never falls to the window itself.

#include "StoreFixture.h"
#include "design/SBFont.h"
#include "design/components/FocusRing.h"
#include "screens/history/RecordDetail.h"
#include "screens/history/RecordLog.h"
#include "screens/history/ReplayClock.h"
#include "screens/live/LiveView.h"
#include "shell/MainWindow.h"
#include "shell/SidebarItem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Long enough for a layer to fade in or out.
constexpr int fadeMs = 400;

// A button answers with its text before its accessible name is looked at, so the tests compare
// against the words on the button. Other widgets fall back to the accessible name and then the
// class name, and a null widget still gives a printable answer for failure messages.
QString nameOf(const QWidget *widget)
{
    if (!widget)
        return u"(nothing)"_s;
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    return QString::fromLatin1(widget->metaObject()->className());
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

// Every widget the focus went to, in order.
class FocusTrail : public QObject {
public:
    FocusTrail()
    {
        // Passing `this` as the context ends the connection when the trail is destroyed, so the
        // lambda can't run on a dead object when a failed check leaves the test early.
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget *, QWidget *now) { m_stops.append(now); });
    }
    QList<QPointer<QWidget>> stops() const { return m_stops; }
    void clear() { m_stops.clear(); }

private:
    // A QPointer turns null when its widget is deleted. A null stop therefore means that the focus
    // went to nothing, or to a widget that has since gone.
    QList<QPointer<QWidget>> m_stops;
};

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void theFirstTabAfterStartShowsTheRing();
    void aMissionFromAlertToLandingKeepsTheFocusOnTheLivePage();
    void enterAndSpaceOpenASidebarRow_data();
    void enterAndSpaceOpenASidebarRow();
    void theReplayKeysWorkWhereverTheFocusIsInTheRecord();

private:
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Presses Tab until `matches` holds for the focused widget, at most 60 times.
    bool tabUntil(const std::function<bool(QWidget *)> &matches);
    // Ticks the store for `seconds` of its clock, letting the event loop run in between.
    void run(double seconds);
    bool runUntil(Phase phase);
    // The focus is on a control of the live page, not the window or anything outside the page.
    bool focusOnTheLivePage() const;

    // The window is built on the store that comes from the fixture, so it is declared second and
    // destroyed first. cleanup() resets them in the same order.
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<MainWindow> m_window;
};

void KeyboardTest::initTestCase()
{
    SBFont::registerBundled();
}

void KeyboardTest::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_fixture->now = QDateTime::currentDateTimeUtc();
    AppStore &store = m_fixture->makeStore();
    // The settings are copied, changed in one field and set back whole, which leaves the others as
    // they were. This and the welcome are settled before the window is built.
    Settings settings = store.settings();
    settings.onboarded = true;
    store.setSettings(settings);
    store.setShowWelcome(false);
    m_window = std::make_unique<MainWindow>(store);
    // The menu bar takes its height from the window, so that height is added to leave the content
    // about the default size.
    m_window->resize(MainWindow::defaultSize + QSize(0, m_window->menuBar()->sizeHint().height()));
    m_window->show();
    // QApplication::focusWidget() is null until one of the program's windows is active. Without
    // this wait the focus checks would fail at random.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void KeyboardTest::cleanup()
{
    m_window.reset();
    m_fixture.reset();
}

void KeyboardTest::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // With nothing focused the window itself gets the key, which is how a first Tab can be sent.
    // The target is settled before the key goes out, as handling the key may move the focus.
    QWidget *target = focused() ? focused() : m_window.get();
    QTest::keyClick(target, key, modifiers);
}

bool KeyboardTest::tabUntil(const std::function<bool(QWidget *)> &matches)
{
    // The match is tried before each Tab, so a focus that already fits costs no key press.
    // `matches` can be handed null and must allow for it; the callers do, since qobject_cast of
    // null gives null.
    for (int i = 0; i < 60 && !matches(focused()); ++i)
        press(Qt::Key_Tab);
    return matches(focused());
}

void KeyboardTest::run(double seconds)
{
    // These are seconds of the store's clock, not real ones: run(0.1) makes two ticks of 0.05 and
    // returns at once. Animations that need real time have to be waited for with QTest::qWait().
    for (double t = 0; t < seconds; t += 0.05) {
        m_fixture->tickAfter(0.05);
        QCoreApplication::processEvents();
    }
}

bool KeyboardTest::runUntil(Phase phase)
{
    // The phase is looked at before each tick, so the loop stops on the first tick that reaches it
    // and makes none if it already holds. A mission that never gets there ends after 240 seconds
    // of store time, about 4800 ticks, and the last comparison reports the failure.
    for (double t = 0; t < 240 && m_fixture->store().state().phase != phase; t += 0.05) {
        m_fixture->tickAfter(0.05);
        QCoreApplication::processEvents();
    }
    return m_fixture->store().state().phase == phase;
}

bool KeyboardTest::focusOnTheLivePage() const
{
    const QWidget *live = m_window->findChild<LiveView *>();
    QWidget *now = focused();
    // No live page yet, or no focus at all, counts as a no. isVisible() also turns down a control
    // that still holds the focus on something hidden.
    return live && now && now != m_window.get() && now != m_window->centralWidget()
           && live->isAncestorOf(now) && now->isVisible();
}

void KeyboardTest::theFirstTabAfterStartShowsTheRing()
{
    press(Qt::Key_Tab);
    QWidget *now = focused();
    QVERIFY(now);
    QVERIFY2(now != m_window.get() && now != m_window->centralWidget(), qPrintable(nameOf(now)));
    // The ring is looked for in the rendered pixels: the middle of the top row, so x = 100, y = 0
    // in an image 200 wide. Each colour channel may be off by up to 11, which leaves room for
    // blending at the edge.
    const QImage picture = now->grab().toImage();
    const QColor top = picture.pixelColor(picture.width() / 2, 0);
    QVERIFY2(qAbs(top.red() - FocusRing::color.red()) < 12
                 && qAbs(top.green() - FocusRing::color.green()) < 12
                 && qAbs(top.blue() - FocusRing::color.blue()) < 12,
             qPrintable(nameOf(now) + u": "_s + top.name()));
}

void KeyboardTest::aMissionFromAlertToLandingKeepsTheFocusOnTheLivePage()
{
    AppStore &store = m_fixture->store();
    FocusTrail trail;

    // The Demo menu's first visitor, as Alt+D and Enter choose it.
    QMenu *demo = nullptr;
    for (QAction *action : m_window->menuBar()->actions()) {
        // The title may carry an ampersand that marks its shortcut letter, so it is removed before
        // comparing: "&Demo" becomes "Demo".
        if (action->text().remove(u'&') == u"Demo")
            demo = action->menu();
    }
    QVERIFY(demo);
    demo->actions().first()->trigger();
    run(0.1);
    QCOMPARE(store.state().phase, Phase::awaitingApproval);
    // The focus may arrive while the layer is still fading in, so this polls in real time for up
    // to 800 ms instead of checking once.
    QTRY_COMPARE_WITH_TIMEOUT(nameOf(focused()), u"Launch drone"_s, fadeMs * 2);

    // Space goes to whichever button has the focus, so the phase that follows proves that the
    // right one had it. No tick comes between the key and the check: the press itself has to
    // change the phase.
    press(Qt::Key_Space);
    QCOMPARE(store.state().phase, Phase::launching);
    run(0.1);
    QCOMPARE(store.section(), Section::live);
    // run() moved only the store's clock. The fade takes real time, and the focus is judged once
    // it is over.
    QTest::qWait(fadeMs);
    QVERIFY2(focusOnTheLivePage(), qPrintable(nameOf(focused())));

    // Once the drone is on its way the focus is on "Hold position", with no Tab pressed.
    QVERIFY(runUntil(Phase::enRoute));
    QCOMPARE(nameOf(focused()), u"Hold position"_s);
    press(Qt::Key_Space);
    QCOMPARE(store.state().phase, Phase::holding);
    QCOMPARE(nameOf(focused()), u"Resume following"_s);
    press(Qt::Key_Space);
    // Either phase counts as resumed; the test doesn't depend on how far the drone had got when it
    // was held.
    QVERIFY(store.state().phase == Phase::enRoute || store.state().phase == Phase::following);
    QCOMPARE(nameOf(focused()), u"Hold position"_s);

    press(Qt::Key_Tab);
    QCOMPARE(nameOf(focused()), u"Return home"_s);
    press(Qt::Key_Space);
    QCOMPARE(store.state().phase, Phase::returning);
    QVERIFY2(focusOnTheLivePage(), qPrintable(nameOf(focused())));
    QCOMPARE(nameOf(focused()), u"Land now\u2026"_s);

    QVERIFY(runUntil(Phase::landing));
    QVERIFY2(focusOnTheLivePage(), qPrintable(nameOf(focused())));
    QVERIFY(runUntil(Phase::docked));
    QCOMPARE(store.section(), Section::live);
    QVERIFY2(focusOnTheLivePage(), qPrintable(nameOf(focused())));
    QCOMPARE(nameOf(focused()), u"Flight log"_s);

    // The checks above see the focus only between steps. The trail also holds the stops in
    // between, so a brief fall to the window or to nothing fails here.
    for (const QPointer<QWidget> &stop : trail.stops()) {
        QVERIFY(stop);
        QVERIFY2(stop != m_window.get() && stop != m_window->centralWidget(),
                 "the focus fell to the window");
    }
}

void KeyboardTest::enterAndSpaceOpenASidebarRow_data()
{
    QTest::addColumn<Qt::Key>("key");
    // Qt gives the main Enter key and the one on the keypad different codes, so a row that handles
    // only one of them would fail the other case.
    QTest::newRow("Enter") << Qt::Key_Return;
    QTest::newRow("Enter on the keypad") << Qt::Key_Enter;
    QTest::newRow("Space") << Qt::Key_Space;
}

void KeyboardTest::enterAndSpaceOpenASidebarRow()
{
    QFETCH(Qt::Key, key);
    QVERIFY(tabUntil([](QWidget *w) {
        const auto *row = qobject_cast<SidebarItem *>(w);
        return row && row->section() == Section::overview;
    }));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    QCOMPARE(qobject_cast<SidebarItem *>(focused())->section(), Section::history);
    // The arrows move the focus alone; the page stays on the overview until the key under test is
    // pressed. Otherwise the check after it would pass without that key doing anything.
    QCOMPARE(m_fixture->store().section(), Section::overview);
    press(key);
    QCOMPARE(m_fixture->store().section(), Section::history);
    // The row keeps the focus, as a tab does.
    QCOMPARE(qobject_cast<SidebarItem *>(focused())->section(), Section::history);
}

void KeyboardTest::theReplayKeysWorkWhereverTheFocusIsInTheRecord()
{
    m_fixture->store().setSection(Section::history);
    auto *detail = m_window->findChild<RecordDetail *>();
    QVERIFY(detail && detail->isVisible());
    ReplayClock *clock = detail->replayClock();

    QVERIFY(tabUntil([detail](QWidget *w) { return w == detail->log(); }));
    press(Qt::Key_Space);
    QVERIFY(clock->isPlaying());
    press(Qt::Key_Space);
    QVERIFY(!clock->isPlaying());
    press(Qt::Key_Home);
    // An empty time becomes -1, which matches none of the expected values, so it fails the
    // comparison.
    QCOMPARE(clock->time().value_or(-1), 0.0);
    press(Qt::Key_Right);
    QCOMPARE(clock->time().value_or(-1), 5.0);

    // On a button the arrows still run the replay, and Space presses the button.
    QVERIFY(tabUntil([detail](QWidget *w) {
        const auto *button = qobject_cast<QAbstractButton *>(w);
        return button && detail->isAncestorOf(w) && button->text() == u"16\u00d7"_s;
    }));
    // The time goes from 5 to 10 with a button focused, so the arrow reached the replay and was
    // not used up by the button.
    press(Qt::Key_Right);
    QCOMPARE(clock->time().value_or(-1), 10.0);
    press(Qt::Key_End);
    QCOMPARE(clock->time().value_or(-1), clock->duration());
    // Both checks are needed: the speed shows that the button was pressed, and the stopped clock
    // shows that the same Space did not also start the replay.
    press(Qt::Key_Space);
    QCOMPARE(clock->speed(), 16);
    QVERIFY(!clock->isPlaying());
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
