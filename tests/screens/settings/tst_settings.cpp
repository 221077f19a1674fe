/*
 * Checks the settings page in both directions: what a user enters must reach the store and
 * settings.json, and what changes in the store must appear on the page. Each test calls open()
 * with the settings it needs, finds widgets by visible text, title or accessible name, and drives
 * them with mouse and keyboard events. edit() stands for a change made elsewhere in the app.
 * Signal spies count changes, so that a save made twice or a value written back by a mere refresh
 * is caught. Tests of the text fields also depend on SettingField's settle delay.
 */
#include "StoreFixture.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/components/Dot.h"
#include "design/components/RuleLine.h"
#include "design/components/TextButton.h"
#include "design/components/ToggleSwitch.h"
#include "model/JsonCoding.h"
#include "screens/settings/ConnectionRow.h"
#include "screens/settings/SettingField.h"
#include "screens/settings/SettingsSlider.h"
#include "screens/settings/SettingsView.h"
#include "store/AppStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the connection row tells about the address: nothing of the source tree, which a user of
// the installed app does not have.
const QString connectionHelp =
    u"The host is the name or address of the computer that runs corvane, on the same network as "
    u"this one; its port is 8765 unless it was set up otherwise."_s;

// The longest wait for the save after a pause in typing. It must be above
// SettingField::settleDelayMs; the wait ends at the signal, so a larger value slows only a failing
// run.
constexpr int settleWaitMs = 2000;

} // namespace

// Which number a slider edits.
using SettingsNumber = double SafetySettings::*;
// Needed to pass a member pointer through a test data column. The pointer is to a member of
// SafetySettings and is applied to a Settings, which has these numbers as its base's members.
Q_DECLARE_METATYPE(SettingsNumber)

class SettingsViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void demoModeShowsOnlyTheTwoConnectionChoices();
    void choosingTheNetworkSwitchesToLinkedModeOnce();
    void aModeChangedElsewhereIsShownAtOnce();
    void theModeCanBeChosenFromTheKeyboard();
    void aFailedLinkShowsTheAlertDotAndTheReason();
    void thePortIsShownWithoutGroupingInTheUsersLocale_data();
    void thePortIsShownWithoutGroupingInTheUsersLocale();
    void typingAPortStoresItAsANumber();
    void entriesThatAreNotPortsAreRefused_data();
    void entriesThatAreNotPortsAreRefused();
    void aPortTypedPastTheLimitStopsAtTheLastGoodDigit();
    void theHostIsSavedOnceTheEditSettles_data();
    void theHostIsSavedOnceTheEditSettles();
    void aChangeFromElsewhereNeverReplacesWhatIsBeingTyped();
    void anEditStillBeingTypedIsSavedWhenThePageGoesAway();
    void eachSliderCoversItsRangeAndShowsItsUnit_data();
    void eachSliderCoversItsRangeAndShowsItsUnit();
    void draggingTheWindLimitToTheFarEndShowsItsHighest_data();
    void draggingTheWindLimitToTheFarEndShowsItsHighest();
    void aStoredFractionShowsItsWholePartAndIsNotWrittenBack();
    void theTrackingDescriptionFollowsTheChosenMode();
    void theAlertSwitchAndItsLabelBindToNotifyMac();
    void arrowKeysChooseWithinTheTrackingModes();
    void thePhoneTopicBindsToNtfyTopic();
    void theRulesAndTheAboutTextsAreShown();
    void showWelcomeAgainRaisesTheWelcomeAndChangesNoSetting();

private:
    // A store over settings.json holding `settings`, and the page on it, shown and active.
    void open(const Settings &settings = Settings());
    // Runs the events pending now, such as layout requests, without waiting for timers.
    void settle();

    QRadioButton *choice(const QString &text) const;
    SettingsSlider *slider(const QString &title) const;
    QLineEdit *field(const QString &name) const;
    QLabel *label(const QString &text) const;
    // The link status line's dot and text.
    Dot *statusDot() const;
    QLabel *statusText() const;
    // Null counts as not shown, so shown() fails on a widget that is missing, while !shown() also
    // passes on one that does not exist.
    bool shown(const QWidget *widget) const { return widget && widget->isVisibleTo(m_view.get()); }
    void edit(const std::function<void(Settings &)> &change);

    // Comes before the view so that it is destroyed after it: the page uses the fixture's store.
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<SettingsView> m_view;
};

void SettingsViewTest::initTestCase()
{
    SBFont::registerBundled();
    // A locale that groups thousands, so a port shown with grouping would read "8,765".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void SettingsViewTest::init()
{
    m_fixture = std::make_unique<StoreFixture>();
}

void SettingsViewTest::cleanup()
{
    // The page must go before the store: it may still save an unfinished edit while it is
    // destroyed.
    m_view.reset();
    m_fixture.reset();
    // The port test changes the default locale, which is global to the process and would carry
    // over into the tests after it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void SettingsViewTest::open(const Settings &settings)
{
    // The file has to exist before makeStore() for the store to load it. With default settings
    // none is written, so the store starts from its own defaults.
    if (settings != Settings())
        m_fixture->writeFile(u"settings.json"_s, Json::encode(settings));
    AppStore &store = m_fixture->makeStore();
    // Shows that the settings survived encoding and loading, so a later mismatch comes from the
    // page.
    QCOMPARE(store.settings(), settings);
    m_view = std::make_unique<SettingsView>(store, nullptr);
    m_view->resize(1100, 1600);
    m_view->show();
    // Waits for the window to be active, not just exposed, because the focus and keyboard tests
    // need an active window.
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
}

void SettingsViewTest::settle()
{
    QCoreApplication::processEvents();
}

// Matches the whole text and gives null if there is none. Hidden widgets are found too, here and
// in the lookups below, so visibility is checked apart with shown().
QRadioButton *SettingsViewTest::choice(const QString &text) const
{
    for (QRadioButton *button : m_view->findChildren<QRadioButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

SettingsSlider *SettingsViewTest::slider(const QString &title) const
{
    for (SettingsSlider *line : m_view->findChildren<SettingsSlider *>()) {
        if (line->title() == title)
            return line;
    }
    return nullptr;
}

// The fields are found by the name given to assistive technology, so each field needs one that
// stays distinct on the page.
QLineEdit *SettingsViewTest::field(const QString &name) const
{
    for (QLineEdit *edit : m_view->findChildren<QLineEdit *>()) {
        if (edit->accessibleName() == name)
            return edit;
    }
    return nullptr;
}

QLabel *SettingsViewTest::label(const QString &text) const
{
    for (QLabel *words : m_view->findChildren<QLabel *>()) {
        if (words->text() == text)
            return words;
    }
    return nullptr;
}

// Gives null unless the connection row has exactly one dot, so a check cannot pick the wrong one
// by chance.
Dot *SettingsViewTest::statusDot() const
{
    const QList<Dot *> dots = m_view->findChild<ConnectionRow *>()->findChildren<Dot *>();
    return dots.size() == 1 ? dots.first() : nullptr;
}

// The text is looked up from the dot's parent, so the status line's label must be a descendant of
// the same widget as the dot.
QLabel *SettingsViewTest::statusText() const
{
    const Dot *dot = statusDot();
    return dot ? dot->parentWidget()->findChild<QLabel *>() : nullptr;
}

// setSettings() takes a whole Settings, so the change is made on a copy of the present one and the
// other values stay as they are.
void SettingsViewTest::edit(const std::function<void(Settings &)> &change)
{
    Settings changed = m_fixture->store().settings();
    change(changed);
    m_fixture->store().setSettings(changed);
}

void SettingsViewTest::demoModeShowsOnlyTheTwoConnectionChoices()
{
    open();
    QRadioButton *demo = choice(u"Demo mode (built-in simulation)"_s);
    QRadioButton *linked = choice(u"corvane on my network"_s);
    QVERIFY(shown(demo));
    QVERIFY(shown(linked));
    QVERIFY(demo->isChecked());
    QVERIFY(!linked->isChecked());
    // In demo mode the address fields may be absent or just hidden; both pass.
    QVERIFY(!shown(field(u"Host"_s)));
    QVERIFY(!shown(field(u"Port"_s)));
    QVERIFY(!shown(statusText()));
    QVERIFY(!shown(label(connectionHelp)));
}

void SettingsViewTest::choosingTheNetworkSwitchesToLinkedModeOnce()
{
    // Without a pairing, link mode would ask for one instead of trying to connect. It is set up
    // before open() builds the store.
    m_fixture->pairWithAServerNowhere();
    open();
    AppStore &store = m_fixture->store();
    QSignalSpy settingsChanged(&store, &AppStore::settingsChanged);
    QSignalSpy linkChanged(&store, &AppStore::linkStatusChanged);

    QRadioButton *linked = choice(u"corvane on my network"_s);
    // A radio button takes clicks on its indicator and text only, so the click goes near the left
    // edge. The middle of a button stretched across the page could miss both.
    QTest::mouseClick(linked, Qt::LeftButton, {}, QPoint(8, linked->height() / 2));
    QVERIFY(store.settings().linkMode);
    // The choice must reach the store once. The button that becomes unchecked changes state as
    // well and must not cause a second write.
    QCOMPARE(settingsChanged.size(), 1);
    QCOMPARE(linkChanged.size(), 1);
    QCOMPARE(store.linkStatus(), LinkStatus::connecting());
    // The mode is on disk as soon as the click returns, without the delay that text fields have.
    QVERIFY(m_fixture->readFile(u"settings.json"_s).contains("\"linkMode\":true"));

    settle();
    QVERIFY(shown(field(u"Host"_s)));
    QVERIFY(shown(field(u"Port"_s)));
    QVERIFY(shown(statusText()));
    QCOMPARE(statusText()->text(), u"Connecting\u2026"_s);
    QCOMPARE(statusDot()->color(), SB::teal);
    QVERIFY(shown(label(connectionHelp)));

    // Choosing the mode already chosen changes nothing.
    QTest::mouseClick(linked, Qt::LeftButton, {}, QPoint(8, linked->height() / 2));
    QCOMPARE(settingsChanged.size(), 1);
    QCOMPARE(linkChanged.size(), 1);

    QRadioButton *demo = choice(u"Demo mode (built-in simulation)"_s);
    QTest::mouseClick(demo, Qt::LeftButton, {}, QPoint(8, demo->height() / 2));
    QVERIFY(!store.settings().linkMode);
    QCOMPARE(store.linkStatus(), LinkStatus::demo());
    // Two in all: one for each real change of mode, none for the repeated click.
    QCOMPARE(settingsChanged.size(), 2);
    QVERIFY(!shown(field(u"Host"_s)));
}

void SettingsViewTest::aModeChangedElsewhereIsShownAtOnce()
{
    m_fixture->pairWithAServerNowhere();
    open();
    // There is no event processing between the call and the checks, so the page must follow the
    // store's signal directly.
    m_fixture->store().applyLinkMode(true);
    QVERIFY(choice(u"corvane on my network"_s)->isChecked());
    QVERIFY(shown(field(u"Host"_s)));
    QCOMPARE(statusText()->text(), u"Connecting\u2026"_s);
    m_fixture->store().applyLinkMode(false);
    QVERIFY(choice(u"Demo mode (built-in simulation)"_s)->isChecked());
    QVERIFY(!shown(field(u"Host"_s)));
}

void SettingsViewTest::theModeCanBeChosenFromTheKeyboard()
{
    m_fixture->pairWithAServerNowhere();
    open();
    QRadioButton *demo = choice(u"Demo mode (built-in simulation)"_s);
    demo->setFocus();
    // An arrow key in a radio group moves the focus and the choice together, so no further key is
    // needed to switch the mode.
    QTest::keyClick(demo, Qt::Key_Down);
    QVERIFY(m_fixture->store().settings().linkMode);
    QCOMPARE(m_fixture->store().linkStatus(), LinkStatus::connecting());
    QTest::keyClick(choice(u"corvane on my network"_s), Qt::Key_Up);
    QVERIFY(!m_fixture->store().settings().linkMode);
}

void SettingsViewTest::aFailedLinkShowsTheAlertDotAndTheReason()
{
    Settings settings;
    // A space cannot be part of a host name, so the link fails without depending on the network
    // the test runs in.
    settings.host = u"no host"_s;
    m_fixture->pairWithAServerNowhere();
    open(settings);
    AppStore &store = m_fixture->store();
    QRadioButton *linked = choice(u"corvane on my network"_s);
    QTest::mouseClick(linked, Qt::LeftButton, {}, QPoint(8, linked->height() / 2));
    // Gives the link a tick in which to fail; up to here the status is still "Connecting…".
    m_fixture->tickAfter(0.5);
    QCOMPARE(store.linkStatus().kind(), LinkStatus::Kind::failed);

    // Only the start is fixed here. The reason after the dash is compared with the store's own
    // text, so its wording may change.
    QVERIFY(statusText()->text().startsWith(u"Can't reach corvane \u2014 "_s));
    QCOMPARE(statusText()->text(), store.linkStatus().text());
    QCOMPARE(statusDot()->color(), SB::alert);

    // Moving a slider refreshes the page without choosing the mode again, which would reset
    // the status to "Connecting…".
    QTest::keyClick(slider(u"Flight height"_s)->slider(), Qt::Key_Right);
    QCOMPARE(store.linkStatus().kind(), LinkStatus::Kind::failed);
    QCOMPARE(statusDot()->color(), SB::alert);
}

void SettingsViewTest::thePortIsShownWithoutGroupingInTheUsersLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<qint64>("port");
    QTest::addColumn<QString>("shownAs");
    QTest::newRow("English, default port")
        << QLocale(QLocale::English, QLocale::UnitedStates) << qint64(8765) << u"8765"_s;
    QTest::newRow("English, five digits")
        << QLocale(QLocale::English, QLocale::UnitedStates) << qint64(65535) << u"65535"_s;
    // German groups thousands with a point, so grouping would show "12.345" here, against a comma
    // in English.
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << qint64(12345)
                            << u"12345"_s;
}

void SettingsViewTest::thePortIsShownWithoutGroupingInTheUsersLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(qint64, port);
    QFETCH(QString, shownAs);
    // Set before open(), so the page is built under this locale. cleanup() puts the American one
    // back.
    QLocale::setDefault(locale);
    Settings settings;
    settings.linkMode = true;
    settings.port = port;
    open(settings);
    QCOMPARE(field(u"Port"_s)->text(), shownAs);
}

void SettingsViewTest::typingAPortStoresItAsANumber()
{
    Settings settings;
    settings.linkMode = true;
    settings.port = 9000;
    open(settings);
    QLineEdit *port = field(u"Port"_s);
    port->setFocus();
    // The present port is selected, so the first key replaces it; otherwise the digits would be
    // added to "9000".
    port->selectAll();
    QTest::keyClicks(port, u"8765"_s);
    QTest::keyClick(port, Qt::Key_Return);
    // Return saves at once, so there is no wait for the settle delay.
    QCOMPARE(m_fixture->store().settings().port, 8765);
    QCOMPARE(port->text(), u"8765"_s);
    QVERIFY(m_fixture->readFile(u"settings.json"_s).contains("\"port\":8765"));
}

void SettingsViewTest::entriesThatAreNotPortsAreRefused_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("letters") << u"abc"_s;
    // The highest port is 65535.
    QTest::newRow("past the highest port") << u"70000"_s;
    // Refused even though the default locale here writes 8765 that way.
    QTest::newRow("grouped digits") << u"8,765"_s;
    QTest::newRow("negative") << u"-1"_s;
    QTest::newRow("zero") << u"0"_s;
    // Inserting nothing over a selection deletes it, so this row tries an emptied field.
    QTest::newRow("nothing") << QString();
}

void SettingsViewTest::entriesThatAreNotPortsAreRefused()
{
    QFETCH(QString, entry);
    Settings settings;
    settings.linkMode = true;
    settings.port = 9000;
    open(settings);
    QSignalSpy settingsChanged(&m_fixture->store(), &AppStore::settingsChanged);
    QLineEdit *port = field(u"Port"_s);
    port->setFocus();
    port->selectAll();
    // As a paste: the whole entry at once.
    port->insert(entry);
    // All three ways an edit can end are tried in turn: Return, a pause longer than the settle
    // delay, and leaving the field. None may save the entry.
    QTest::keyClick(port, Qt::Key_Return);
    QTest::qWait(SettingField::settleDelayMs + 100);
    field(u"Host"_s)->setFocus();
    QVERIFY(!port->hasFocus());

    // The field shows the stored port again and does not keep the refused text.
    QCOMPARE(port->text(), u"9000"_s);
    QCOMPARE(m_fixture->store().settings().port, 9000);
    QCOMPARE(settingsChanged.size(), 0);
}

void SettingsViewTest::aPortTypedPastTheLimitStopsAtTheLastGoodDigit()
{
    Settings settings;
    settings.linkMode = true;
    open(settings);
    QLineEdit *port = field(u"Port"_s);
    port->setFocus();
    port->selectAll();
    // The keys arrive one at a time: 7, 70, 700 and 7000 are in range, but the last 0 would make
    // 70000, above 65535, so that key alone is dropped. A paste of the same text is refused as a
    // whole.
    QTest::keyClicks(port, u"70000"_s);
    QCOMPARE(port->text(), u"7000"_s);
    QTest::keyClicks(port, u"x"_s);
    QCOMPARE(port->text(), u"7000"_s);
}

void SettingsViewTest::theHostIsSavedOnceTheEditSettles_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("a pause in typing") << u"pause"_s;
    QTest::newRow("Return") << u"return"_s;
    QTest::newRow("leaving the field") << u"leave"_s;
}

void SettingsViewTest::theHostIsSavedOnceTheEditSettles()
{
    QFETCH(QString, ending);
    Settings settings;
    settings.linkMode = true;
    open(settings);
    AppStore &store = m_fixture->store();
    const QByteArray before = m_fixture->readFile(u"settings.json"_s);
    QSignalSpy settingsChanged(&store, &AppStore::settingsChanged);

    QLineEdit *host = field(u"Host"_s);
    host->setFocus();
    host->selectAll();
    QTest::keyClicks(host, u"garage-pi.local"_s);
    // Checked right after the last key, before the settle delay has passed: typing by itself must
    // not save half a name.
    QCOMPARE(settingsChanged.size(), 0);
    QCOMPARE(m_fixture->readFile(u"settings.json"_s), before);

    // No key or focus change follows here, so the field's own delay has to bring about the save.
    if (ending == u"pause")
        QVERIFY(settingsChanged.wait(settleWaitMs));
    else if (ending == u"return")
        QTest::keyClick(host, Qt::Key_Return);
    else
        field(u"Port"_s)->setFocus();
    // Whichever way the edit ended, all the keys together make one change.
    QCOMPARE(settingsChanged.size(), 1);
    QCOMPARE(store.settings().host, u"garage-pi.local"_s);
    QVERIFY(m_fixture->readFile(u"settings.json"_s).contains("\"host\":\"garage-pi.local\""));

    // Nothing more is written once it has settled, whatever follows.
    QTest::qWait(SettingField::settleDelayMs + 200);
    // Leaving a field whose edit is already saved must not save it again.
    field(u"Port"_s)->setFocus();
    QCOMPARE(settingsChanged.size(), 1);
}

void SettingsViewTest::aChangeFromElsewhereNeverReplacesWhatIsBeingTyped()
{
    Settings settings;
    settings.linkMode = true;
    open(settings);
    QLineEdit *host = field(u"Host"_s);
    QLineEdit *topic = field(u"Phone (ntfy topic)"_s);
    host->setFocus();
    host->selectAll();
    QTest::keyClicks(host, u"gar"_s);
    // Changes two values at once: the host, which is being edited, and the topic, which is not.
    // Only the topic's field may take the new value.
    edit([](Settings &s) {
        s.host = u"elsewhere.local"_s;
        s.ntfyTopic = u"corvane-home"_s;
    });
    QCOMPARE(host->text(), u"gar"_s);
    QCOMPARE(topic->text(), u"corvane-home"_s);

    // Typing goes on from "gar" to "garage", so the change from outside must not have moved the
    // cursor or the text.
    QTest::keyClicks(host, u"age"_s);
    QTest::keyClick(host, Qt::Key_Return);
    QCOMPARE(m_fixture->store().settings().host, u"garage"_s);
    // Saving the host must set only the host in the current settings. Writing back a copy taken
    // earlier would lose the topic changed meanwhile.
    QCOMPARE(m_fixture->store().settings().ntfyTopic, u"corvane-home"_s);

    // A field that has focus but holds no edit of its own shows the newer value once left.
    edit([](Settings &s) { s.host = u"elsewhere.local"_s; });
    QCOMPARE(host->text(), u"garage"_s);
    field(u"Port"_s)->setFocus();
    QCOMPARE(host->text(), u"elsewhere.local"_s);
    // Leaving the field must show the newer host, not save the old "garage" over it.
    QCOMPARE(m_fixture->store().settings().host, u"elsewhere.local"_s);
}

void SettingsViewTest::anEditStillBeingTypedIsSavedWhenThePageGoesAway()
{
    Settings settings;
    settings.linkMode = true;
    open(settings);
    QLineEdit *host = field(u"Host"_s);
    host->setFocus();
    host->selectAll();
    QTest::keyClicks(host, u"garage-pi"_s);
    // No Return, pause or change of focus comes before this, so the page has to save the pending
    // text while it is being destroyed. The store is still alive, as the fixture holds it.
    m_view.reset();
    QCOMPARE(m_fixture->store().settings().host, u"garage-pi"_s);
}

void SettingsViewTest::eachSliderCoversItsRangeAndShowsItsUnit_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::addColumn<QString>("unit");
    // Each row names the member its slider edits, so one test body can check all seven against the
    // right value.
    QTest::addColumn<SettingsNumber>("field");
    QTest::newRow("flight height")
        << u"Flight height"_s << 10 << 30 << u"m"_s << &Settings::flightHeight;
    QTest::newRow("never below") << u"Never below"_s << 8 << 20 << u"m"_s
                                 << &Settings::minimumHeight;
    QTest::newRow("follow distance")
        << u"Follow distance"_s << 8 << 30 << u"m"_s << &Settings::followDistance;
    QTest::newRow("boundary buffer")
        << u"Stay this far inside"_s << 2 << 15 << u"m"_s << &Settings::boundaryBuffer;
    QTest::newRow("return battery")
        << u"Return when battery is below"_s << 20 << 50 << u"%"_s << &Settings::returnBattery;
    QTest::newRow("wind limit") << u"Don't launch if wind is over"_s << 15 << 38 << u"km/h"_s
                                << &Settings::maxWindKmh;
    QTest::newRow("alert expiry") << u"Alert expires after"_s << 30 << 120 << u"s"_s
                                  << &Settings::approvalSeconds;
}

void SettingsViewTest::eachSliderCoversItsRangeAndShowsItsUnit()
{
    QFETCH(QString, title);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    QFETCH(QString, unit);
    QFETCH(SettingsNumber, field);
    open();
    SettingsSlider *line = slider(title);
    QVERIFY(line);
    QSlider *knob = line->slider();

    // End and Home go straight to the limits, whatever the default value is.
    QTest::keyClick(knob, Qt::Key_End);
    QCOMPARE(m_fixture->store().settings().*field, double(highest));
    // The text is the whole number, a space and the unit, as in "30 m".
    QCOMPARE(line->valueText(), QString::number(highest) + u' ' + unit);
    // One more step past the end must change nothing, so the stored value cannot leave the range.
    QTest::keyClick(knob, Qt::Key_Right);
    QCOMPARE(m_fixture->store().settings().*field, double(highest));

    QTest::keyClick(knob, Qt::Key_Home);
    QCOMPARE(m_fixture->store().settings().*field, double(lowest));
    QTest::keyClick(knob, Qt::Key_Left);
    QCOMPARE(m_fixture->store().settings().*field, double(lowest));
    QCOMPARE(line->valueText(), QString::number(lowest) + u' ' + unit);

    // One key press is one whole unit: the flight height goes from 10 to 11.
    QTest::keyClick(knob, Qt::Key_Right);
    QCOMPARE(m_fixture->store().settings().*field, double(lowest + 1));
}

void SettingsViewTest::draggingTheWindLimitToTheFarEndShowsItsHighest_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

void SettingsViewTest::draggingTheWindLimitToTheFarEndShowsItsHighest()
{
    QFETCH(Qt::LayoutDirection, direction);
    open();
    // Mirrored after the page is shown, so the slider has to follow a change of direction, not
    // just the one it was built with.
    m_view->setLayoutDirection(direction);
    settle();
    SettingsSlider *wind = slider(u"Don't launch if wind is over"_s);
    QSlider *knob = wind->slider();
    // The option is filled by hand because QSlider's own initStyleOption() is protected. It has to
    // match the slider's real state, or the handle's rectangle would be wrong and the press would
    // miss it.
    QStyleOptionSlider option;
    option.initFrom(knob);
    option.orientation = Qt::Horizontal;
    option.minimum = knob->minimum();
    option.maximum = knob->maximum();
    option.sliderPosition = knob->value();
    // Right to left, a horizontal slider has its lowest value at the right, which the style knows
    // as upside down.
    option.upsideDown = direction == Qt::RightToLeft;
    const QPoint grip =
        knob->style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, knob)
            .center();
    // 40 pixels beyond the edge, so the drag overshoots and the value must stop at the highest,
    // 38.
    const QPoint farEnd(direction == Qt::RightToLeft ? -40 : knob->width() + 40, grip.y());

    QTest::mousePress(knob, Qt::LeftButton, {}, grip);
    // A step halfway makes it a drag with movement in between, not a single jump.
    QTest::mouseMove(knob, (grip + farEnd) / 2);
    QTest::mouseMove(knob, farEnd);
    QTest::mouseRelease(knob, Qt::LeftButton, {}, farEnd);
    QCOMPARE(knob->value(), 38);
    QCOMPARE(m_fixture->store().settings().maxWindKmh, 38.0);
    QCOMPARE(wind->valueText(), u"38 km/h"_s);

    // A click on the track moves the knob to that point; the near end is the lowest.
    const QPoint nearEnd(direction == Qt::RightToLeft ? knob->width() - 2 : 2, grip.y());
    QTest::mouseClick(knob, Qt::LeftButton, {}, nearEnd);
    QCOMPARE(knob->value(), 15);
    QCOMPARE(wind->valueText(), u"15 km/h"_s);
}

void SettingsViewTest::aStoredFractionShowsItsWholePartAndIsNotWrittenBack()
{
    Settings settings;
    settings.flightHeight = 15.7;
    open(settings);
    // The spy starts after the page is open, so it covers only what follows. The comparison in
    // open() and the one below cover a write while the page was being built.
    QSignalSpy settingsChanged(&m_fixture->store(), &AppStore::settingsChanged);
    const QByteArray file = m_fixture->readFile(u"settings.json"_s);
    SettingsSlider *height = slider(u"Flight height"_s);
    // 15.7 is cut to 15, not rounded to 16. The slider works in whole units and cannot hold the
    // fraction.
    QCOMPARE(height->valueText(), u"15 m"_s);
    QCOMPARE(height->slider()->value(), 15);
    settle();
    QCOMPARE(m_fixture->store().settings().flightHeight, 15.7);
    QCOMPARE(settingsChanged.size(), 0);
    QCOMPARE(m_fixture->readFile(u"settings.json"_s), file);

    // A real change starts from the 15 shown, so it stores 16 and the fraction is gone from then
    // on.
    QTest::keyClick(height->slider(), Qt::Key_Right);
    QCOMPARE(m_fixture->store().settings().flightHeight, 16.0);
    QCOMPARE(height->valueText(), u"16 m"_s);
}

void SettingsViewTest::theTrackingDescriptionFollowsTheChosenMode()
{
    open();
    const QString own = u"Your cameras locate the visitor and Corvane steers the drone. Works "
                        u"with any supported drone."_s;
    QVERIFY(shown(label(own)));
    QVERIFY(choice(u"Guided by this computer"_s)->isChecked());

    QRadioButton *native = choice(u"DJI tracking hand-over"_s);
    QTest::mouseClick(native, Qt::LeftButton, {}, QPoint(8, native->height() / 2));
    QCOMPARE(m_fixture->store().settings().tracking, TrackingMode::native);
    // label() finds hidden labels as well, so null means the text itself was replaced, not that a
    // second label took its place.
    QVERIFY(!label(own));
    const QLabel *handOver = label(
        u"Corvane flies the drone to the visitor, then hands over to the drone's own tracking "
        u"and takes back control near the boundary. Experimental: not yet confirmed on the Mini "
        u"4 Pro."_s);
    QVERIFY(shown(handOver));
    // The long description has to wrap instead of stretching the page to one wide line.
    QVERIFY(handOver->width() <= 560);

    edit([](Settings &s) { s.tracking = TrackingMode::own; });
    QVERIFY(choice(u"Guided by this computer"_s)->isChecked());
    QVERIFY(shown(label(own)));
}

void SettingsViewTest::arrowKeysChooseWithinTheTrackingModes()
{
    open();
    QRadioButton *own = choice(u"Guided by this computer"_s);
    QRadioButton *native = choice(u"DJI tracking hand-over"_s);
    own->setFocus();
    QTest::keyClick(own, Qt::Key_Down);
    // The key moves the focus as well as the choice, so the next key goes to the other button.
    QVERIFY(native->hasFocus());
    QCOMPARE(m_fixture->store().settings().tracking, TrackingMode::native);
    QTest::keyClick(native, Qt::Key_Up);
    QVERIFY(own->hasFocus());
    QCOMPARE(m_fixture->store().settings().tracking, TrackingMode::own);
}

void SettingsViewTest::theAlertSwitchAndItsLabelBindToNotifyMac()
{
    open();
    // Takes the first switch found on the page, so another one placed ahead of it would be tested
    // instead.
    auto *toggle = m_view->findChild<ToggleSwitch *>();
    QVERIFY(toggle->isChecked());
    toggle->click();
    QVERIFY(!m_fixture->store().settings().notifyMac);
    QVERIFY(m_fixture->readFile(u"settings.json"_s).contains("\"notifyMac\":false"));

    QLabel *words = label(u"Alert on this computer"_s);
    // A click on the words works like a click on the switch: off after the first click, the alert
    // is on again, and the switch shows it.
    QTest::mouseClick(words, Qt::LeftButton);
    QVERIFY(m_fixture->store().settings().notifyMac);
    QVERIFY(toggle->isChecked());

    // The other direction: a change in the store moves the switch without a click.
    edit([](Settings &s) { s.notifyMac = false; });
    QVERIFY(!toggle->isChecked());
}

void SettingsViewTest::thePhoneTopicBindsToNtfyTopic()
{
    Settings settings;
    settings.ntfyTopic = u"old-topic"_s;
    open(settings);
    QLineEdit *topic = field(u"Phone (ntfy topic)"_s);
    QCOMPARE(topic->text(), u"old-topic"_s);
    // The placeholder is set even while the field has text; it becomes visible once the field is
    // empty.
    QCOMPARE(topic->placeholderText(), u"e.g. corvane-home"_s);
    QVERIFY(shown(label(u"Phone (ntfy topic)"_s)));

    topic->setFocus();
    topic->selectAll();
    QTest::keyClicks(topic, u"corvane-home"_s);
    // Return saves at once, so the store and the file can be checked without waiting.
    QTest::keyClick(topic, Qt::Key_Return);
    QCOMPARE(m_fixture->store().settings().ntfyTopic, u"corvane-home"_s);
    QVERIFY(m_fixture->readFile(u"settings.json"_s).contains("\"ntfyTopic\":\"corvane-home\""));
}

void SettingsViewTest::theRulesAndTheAboutTextsAreShown()
{
    open();
    QStringList rules;
    for (const RuleLine *rule : m_view->findChildren<RuleLine *>())
        rules.append(rule->text());
    // The whole list is compared, so a rule added, dropped, reworded or moved fails the test.
    QCOMPARE(rules, (QStringList{
                        u"Every launch needs your approval. There is no automatic launch."_s,
                        u"Keep the drone in sight while it flies (UK Open category)."_s,
                        u"Flying with no one in control would need a CAA Operational "
                        u"Authorisation."_s,
                    }));
    QVERIFY(shown(label(u"Corvane 1.0 \u00b7 consumer app for the corvane framework"_s)));
    QVERIFY(shown(label(u"The boundary itself comes from corvane's config (your site plan). In "
                        u"demo mode it's the hedge line on the map."_s)));
}

void SettingsViewTest::showWelcomeAgainRaisesTheWelcomeAndChangesNoSetting()
{
    Settings settings;
    // A user who has been through the welcome does not see it at the start, so its later
    // appearance must come from the button.
    settings.onboarded = true;
    open(settings);
    AppStore &store = m_fixture->store();
    QVERIFY(!store.showWelcome());
    QSignalSpy settingsChanged(&store, &AppStore::settingsChanged);

    TextButton *again = nullptr;
    for (TextButton *button : m_view->findChildren<TextButton *>()) {
        if (button->text() == u"Show welcome again")
            again = button;
    }
    // Also fails when no button has this text, since shown() treats null as not shown.
    QVERIFY(shown(again));
    QTest::mouseClick(again, Qt::LeftButton);
    QVERIFY(store.showWelcome());
    // The welcome is raised without clearing onboarded, so nothing is saved and the settings stay
    // equal to those loaded.
    QCOMPARE(store.settings(), settings);
    QCOMPARE(settingsChanged.size(), 0);
}

QTEST_MAIN(SettingsViewTest)
#include "tst_settings.moc"
