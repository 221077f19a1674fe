/*
 * Collects the visible and accessible texts of a live MainWindow and searches them for required
 * and forbidden phrases. Both tests build the window on a store from StoreFixture, change the
 * store, let pending events run and only then gather texts, since what is on show depends on the
 * store's settings, section and welcome state. One test looks for a phrase in a given section; the
 * other walks through the sections in both link modes and fails on a forbidden word.
 */
#include "StoreFixture.h"
#include "model/TrackingMode.h"
#include "shell/MainWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every text a person or a screen reader can meet in the window as it is now.
QStringList textsOf(QWidget &window)
{
    QStringList texts;
    // Qt gives a null interface for an object that has no accessible counterpart, so such objects
    // add nothing.
    const auto addAccessible = [&texts](QObject *object) {
        if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object)) {
            for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description,
                                                 QAccessible::Value, QAccessible::Help})
                texts.append(face->text(kind));
        }
    };
    // findChildren leaves out the window itself, so it is put in front to have its title and
    // actions read too.
    QList<QWidget *> widgets = window.findChildren<QWidget *>();
    widgets.prepend(&window);
    for (QWidget *widget : std::as_const(widgets)) {
        texts << widget->toolTip() << widget->accessibleName() << widget->accessibleDescription()
              << widget->windowTitle();
        if (const auto *label = qobject_cast<QLabel *>(widget))
            texts.append(label->text());
        if (const auto *button = qobject_cast<QAbstractButton *>(widget))
            texts.append(button->text());
        if (const auto *field = qobject_cast<QLineEdit *>(widget))
            texts.append(field->placeholderText());
        for (const QAction *action : widget->actions())
            texts << action->text() << action->toolTip();
        addAccessible(widget);
    }
    // An empty QString equals a null one, so this drops both kinds and keeps them out of the
    // failure message.
    texts.removeAll(QString());
    return texts;
}

bool shows(const QStringList &texts, const QString &wanted)
{
    return std::any_of(texts.begin(), texts.end(),
                       [&](const QString &text) { return text.contains(wanted); });
}

} // namespace

// Corvane's texts name this computer, never the desktop the design was first drawn for.
class WordingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theTextsNameThisComputer_data();
    void theTextsNameThisComputer();
    void noTextNamesAnotherPlatform();
};

void WordingTest::theTextsNameThisComputer_data()
{
    QTest::addColumn<Section>("section");
    QTest::addColumn<QString>("text");

    QTest::newRow("tracking mode") << Section::settings << u"Guided by this computer"_s;
    QTest::newRow("alert switch") << Section::settings << u"Alert on this computer"_s;
    QTest::newRow("server's computer") << Section::settings << u"the computer that runs corvane"_s;
    QTest::newRow("status strip") << Section::overview << u"This computer"_s;
}

void WordingTest::theTextsNameThisComputer()
{
    QFETCH(Section, section);
    QFETCH(QString, text);

    StoreFixture f;
    AppStore &store = f.makeStore();
    // Rows for the settings section turn link mode on; the overview row runs with it off.
    Settings linked = store.settings();
    // The server's part of the settings only shows in linked mode.
    linked.linkMode = section == Section::settings;
    store.setSettings(linked);
    store.setShowWelcome(false);
    MainWindow window(store);
    window.show();
    store.setSection(section);
    QCoreApplication::processEvents();
    const QStringList texts = textsOf(window);
    QVERIFY2(shows(texts, text), qPrintable(texts.join(u" | "_s)));
}

void WordingTest::noTextNamesAnotherPlatform()
{
    StoreFixture f;
    AppStore &store = f.makeStore();
    MainWindow window(store);
    window.show();
    // Case matters here, and the \b marks keep longer words that merely begin with the short
    // names, such as "Machine", from matching.
    const QRegularExpression otherPlatform(uR"(\bMac\b|macOS|\bDock\b|Finder|\bCmd\b)"_s);
    // Menu entries are read from the menu bar's actions, because a menu's items are actions and
    // need not be widgets. A failing QVERIFY2 leaves just this lambda, so the later states are
    // still checked; `where` tells them apart in the log.
    const auto check = [&](const QString &where) {
        QCoreApplication::processEvents();
        QStringList texts = textsOf(window);
        for (QAction *menu : window.menuBar()->actions()) {
            texts.append(menu->text());
            if (menu->menu()) {
                for (const QAction *item : menu->menu()->actions())
                    texts << item->text() << item->toolTip();
            }
        }
        for (const QString &text : std::as_const(texts))
            QVERIFY2(!otherPlatform.match(text).hasMatch(), qPrintable(where + u": "_s + text));
    };

    store.setShowWelcome(true);
    check(u"welcome"_s);
    store.setShowWelcome(false);
    for (const Section section : allCases<Section>()) {
        Settings s = store.settings();
        // Both link modes are tried in each section, as some texts show in one mode alone.
        for (const bool linked : {false, true}) {
            s.linkMode = linked;
            store.setSettings(s);
            store.setSection(section);
            check(rawValue(section).toString());
        }
    }
    store.simulate(Scenario::driveway);
    f.tickAfter(0.05);
    check(u"approval"_s);
}

QTEST_MAIN(WordingTest)
#include "tst_wording.moc"
