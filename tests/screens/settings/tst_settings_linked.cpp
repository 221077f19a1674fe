// The settings page in linked mode shows and edits corvane's limits: against the real
// corvane-server on loopback, and against a scripted server where corvane must refuse.

#include "HttpClient.h"
#include "ScriptedHttpServer.h"
#include "ServerProcess.h"
#include "ServerState.h"
#include "StoreFixture.h"
#include "TestPairing.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/components/TextButton.h"
#include "model/JsonCoding.h"
#include "screens/settings/ArmScheduleEditor.h"
#include "screens/settings/SettingField.h"
#include "screens/settings/SettingsSlider.h"
#include "screens/settings/SettingsView.h"
#include "store/AppStore.h"

#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The refusal test spells this path out again as bytes, so the two have to change together.
constexpr QStringView settingsPath = u"/api/app/v1/settings";
// Matched against a label's whole text. A label that isn't found counts as not shown, so the test
// with corvane out of reach is the one that proves these words appear on the page.
const QString connectLine = u"Connect to corvane to change its limits."_s;

} // namespace

// Each test follows the same order: start a server or pair by hand, call open() for a page in demo
// mode, then linkTo() to switch it to linked mode. Checks on corvane's side go through m_http,
// past the store, so they see what the server really holds.
class SettingsLinkedTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void theSlidersShowCorvanesValuesNotTheFilesAndDemoModeTheFiles();
    void aSliderDraggedOverFortyValuesWritesOnceAndCorvaneKeepsTheLast();
    void aChangeMadeElsewhereShowsWithinASecond();
    void whileCorvaneCannotBeReachedTheLimitsAreDisabledAndSaySo();
    void aRefusedValueSpringsBackWithCorvanesSentenceUnderItsRow();

private:
    void open(const Settings &settings = Settings());
    void linkTo(quint16 port);
    SettingsSlider *slider(const QString &title) const;
    QLabel *label(const QString &text) const;
    // The alert-coloured lines under the controls that show something.
    QStringList refusalsShown() const;
    // Asks whether the widget would show whenever the view does, so a hidden parent in between
    // counts too. A null widget is simply not shown.
    bool shown(const QWidget *widget) const { return widget && widget->isVisibleTo(m_view.get()); }
    // A state without a revision gives -1, which can't be mistaken for the 0 or 1 that the drag
    // test expects.
    qint64 revision() { return fetchLiveState(*m_http, *m_server).settingsRevision.value_or(-1); }
    void putOnServer(const SafetySettings &settings);

    // The tests that start a server also emplace m_http for it. cleanup() leaves the old client in
    // place, so a test must not use m_http before doing so.
    std::unique_ptr<ServerProcess> m_server;
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<SettingsView> m_view;
    // A client of the server running now, with its certificate and token.
    std::optional<HttpClient> m_http;
};

void SettingsLinkedTest::initTestCase()
{
    SBFont::registerBundled();
    // Value texts are compared letter for letter, so the machine's own locale must not decide how
    // numbers are written.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void SettingsLinkedTest::init()
{
    m_fixture = std::make_unique<StoreFixture>();
}

void SettingsLinkedTest::cleanup()
{
    // The view was built on a reference to the fixture's store, so it goes first. Qt Test calls
    // cleanup() after a failed test as well, which keeps leftovers out of the next one.
    m_view.reset();
    m_fixture.reset();
    m_server.reset();
}

void SettingsLinkedTest::open(const Settings &settings)
{
    // The file and the pairing have to be in place before makeStore(), as the store starts out
    // from them. Default settings write no file at all.
    if (settings != Settings())
        m_fixture->writeFile(u"settings.json"_s, Json::encode(settings));
    // Tests without a ServerProcess do their own pairing before they call open().
    if (m_server)
        m_fixture->pairWith(pairingWith(m_server->certificate(), m_server->token()));
    AppStore &store = m_fixture->makeStore();
    m_view = std::make_unique<SettingsView>(store, nullptr);
    m_view->resize(1100, 1800);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void SettingsLinkedTest::linkTo(quint16 port)
{
    AppStore &store = m_fixture->store();
    // Starts from a copy of the current settings, so that only the address changes and the local
    // limits stay as they were.
    Settings linked = store.settings();
    linked.host = u"127.0.0.1"_s;
    linked.port = port;
    store.setSettings(linked);
    store.applyLinkMode(true);
    // Corvane's answer comes in through the event loop, so callers follow this with a QTRY_ check
    // before relying on the link.
    m_fixture->tickAfter(0.5);
}

SettingsSlider *SettingsLinkedTest::slider(const QString &title) const
{
    // The title must match exactly. The tests use the result straight away, so a reworded row has
    // to be reworded here too.
    for (SettingsSlider *line : m_view->findChildren<SettingsSlider *>()) {
        if (line->title() == title)
            return line;
    }
    return nullptr;
}

QLabel *SettingsLinkedTest::label(const QString &text) const
{
    for (QLabel *words : m_view->findChildren<QLabel *>()) {
        if (words->text() == text)
            return words;
    }
    return nullptr;
}

QStringList SettingsLinkedTest::refusalsShown() const
{
    QStringList shownTexts;
    for (QLabel *words : m_view->findChildren<QLabel *>()) {
        // A refusal is known by its text colour alone, so any other visible label in exactly
        // SB::alert would be listed as well.
        if (shown(words) && words->palette().color(QPalette::WindowText) == SB::alert)
            shownTexts.append(words->text());
    }
    return shownTexts;
}

void SettingsLinkedTest::putOnServer(const SafetySettings &settings)
{
    // Goes straight to the server as another client would, and sends a whole SafetySettings rather
    // than just the field that changed.
    const HttpReply reply = m_http->send("PUT"_ba, m_server->url(settingsPath),
                                        Json::encode(settings), "application/json"_ba);
    QCOMPARE(reply.status, 200);
}

void SettingsLinkedTest::theSlidersShowCorvanesValuesNotTheFilesAndDemoModeTheFiles()
{
    m_server = std::make_unique<ServerProcess>();
    QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
    m_http.emplace(*m_server);
    // The limits differ from the local ones below, 25 against 12 and 45 against 22, so a value
    // from the wrong source shows up at once.
    SafetySettings corvane;
    corvane.flightHeight = 25;
    corvane.returnBattery = 45;
    corvane.tracking = TrackingMode::native;
    corvane.ntfyTopic = u"corvane-phone"_s;
    putOnServer(corvane);
    Settings local;
    local.flightHeight = 12;
    local.returnBattery = 22;
    local.ntfyTopic = u"my-phone"_s;
    open(local);
    QCOMPARE(slider(u"Flight height"_s)->valueText(), u"12 m"_s);

    linkTo(m_server->port());
    QTRY_COMPARE(slider(u"Flight height"_s)->valueText(), u"25 m"_s);
    QCOMPARE(slider(u"Return when battery is below"_s)->valueText(), u"45 %"_s);
    QCOMPARE(slider(u"Flight height"_s)->slider()->value(), 25);
    QVERIFY(shown(label(u"Corvane flies the drone to the visitor, then hands over to the drone's "
                        u"own tracking and takes back control near the boundary. Experimental: "
                        u"not yet confirmed on the Mini 4 Pro."_s)));
    // last() needs a list that isn't empty, which this makes sure of. The topic is taken to be the
    // last field on the page, so a field added after it would break the comparisons.
    const auto *topic = m_view->findChild<SettingField *>();
    QVERIFY(topic);
    QCOMPARE(m_view->findChildren<SettingField *>().last()->text(), u"corvane-phone"_s);
    QVERIFY(!shown(label(connectLine)));
    QVERIFY(slider(u"Flight height"_s)->isEnabled());

    m_fixture->store().applyLinkMode(false);
    QCOMPARE(slider(u"Flight height"_s)->valueText(), u"12 m"_s);
    QCOMPARE(m_view->findChildren<SettingField *>().last()->text(), u"my-phone"_s);
    // Linking saved the settings with a new address; corvane's 25 must not have slipped into the
    // file along with it.
    QCOMPARE(Json::decodeSettings(m_fixture->readFile(u"settings.json"_s)).value().flightHeight,
             12.0);
}

void SettingsLinkedTest::aSliderDraggedOverFortyValuesWritesOnceAndCorvaneKeepsTheLast()
{
    m_server = std::make_unique<ServerProcess>();
    QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
    m_http.emplace(*m_server);
    open();
    linkTo(m_server->port());
    QTRY_VERIFY(m_fixture->store().limitsEditable());
    QSlider *expiry = slider(u"Alert expires after"_s)->slider();
    QCOMPARE(expiry->value(), 60);

    // Forty steps of a drag, one every 50 ms, each shown at once.
    for (int value = 61; value <= 100; ++value) {
        // Starts at 61 because QSlider reports no change when it is set to the value it already
        // has, here 60.
        expiry->setValue(value);
        QCOMPARE(slider(u"Alert expires after"_s)->valueText(), u"%1 s"_s.arg(value));
        m_fixture->tickAfter(0.05);
        QCoreApplication::processEvents();
    }
    // The drag took 40 × 0.05 = 2 s, four times the pause that follows, and still nothing was
    // written: the wait counts from the last move, not the first.
    QCOMPARE(revision(), 0);
    m_fixture->run(0.5);
    QTRY_COMPARE(m_fixture->store().limitsInForce().approvalSeconds, 100.0);
    SafetySettings expected;
    expected.approvalSeconds = 100;
    // Everything but the expiry is still at its default, so the write altered no other limit.
    QCOMPARE(Json::decodeSafetySettings(m_http->get(m_server->url(settingsPath)).body).value(),
             expected);
    // One revision for forty moves means a single write.
    QCOMPARE(revision(), 1);
    QCOMPARE(slider(u"Alert expires after"_s)->valueText(), u"100 s"_s);
    QCOMPARE(Json::decodeSettings(m_fixture->readFile(u"settings.json"_s)).value().approvalSeconds,
             60.0);
}

void SettingsLinkedTest::aChangeMadeElsewhereShowsWithinASecond()
{
    m_server = std::make_unique<ServerProcess>();
    QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
    m_http.emplace(*m_server);
    open();
    linkTo(m_server->port());
    QTRY_VERIFY(m_fixture->store().limitsEditable());

    SafetySettings elsewhere;
    elsewhere.maxWindKmh = 21;
    putOnServer(elsewhere);
    // Two polls' worth of ticks at most: the first that follows sees the new revision.
    m_fixture->tickAfter(0.5);
    QTRY_COMPARE(slider(u"Don't launch if wind is over"_s)->valueText(), u"21 km/h"_s);
    m_fixture->tickAfter(0.5);
    // A later poll must not bring the old value back.
    QCOMPARE(slider(u"Don't launch if wind is over"_s)->valueText(), u"21 km/h"_s);
}

void SettingsLinkedTest::whileCorvaneCannotBeReachedTheLimitsAreDisabledAndSaySo()
{
    m_fixture->pairWithAServerNowhere();
    open();
    QVERIFY(!shown(label(connectLine)));
    QVERIFY(slider(u"Flight height"_s)->isEnabled());

    quint16 port = 0;
    {
        // The server takes a port and gives it up at the end of the block, which leaves an address
        // where nothing is listening.
        ScriptedHttpServer gone;
        port = gone.port();
    }
    linkTo(port);
    QTRY_COMPARE(m_fixture->store().linkStatus().kind(), LinkStatus::Kind::failed);
    QVERIFY(shown(label(connectLine)));
    for (SettingsSlider *line : m_view->findChildren<SettingsSlider *>())
        QVERIFY2(!line->isEnabled(), qPrintable(line->title()));
    for (SettingField *field : m_view->findChildren<SettingField *>()) {
        // The address stays editable: it is how corvane is reached.
        const bool address =
            field->accessibleName() == u"Host"_s || field->accessibleName() == u"Port"_s;
        // Checks both ways: host and port must be enabled, and every other field disabled.
        QCOMPARE(field->isEnabled(), address);
    }
    for (QRadioButton *mode : m_view->findChildren<QRadioButton *>()) {
        // The two connection choices stay enabled, or the user could not get back to demo mode
        // while corvane is away.
        const bool connection =
            mode->text().startsWith(u"Demo mode"_s) || mode->text() == u"corvane on my network"_s;
        QCOMPARE(mode->isEnabled(), connection);
    }
    ArmScheduleEditor *schedule = m_view->findChild<ArmScheduleEditor *>();
    QVERIFY(!schedule->addButton()->isEnabled());
    // Back in demo mode everything is the user's to change again.
    m_fixture->store().applyLinkMode(false);
    QVERIFY(!shown(label(connectLine)));
    QVERIFY(slider(u"Flight height"_s)->isEnabled());
    QVERIFY(schedule->addButton()->isEnabled());
}

void SettingsLinkedTest::aRefusedValueSpringsBackWithCorvanesSentenceUnderItsRow()
{
    ScriptedHttpServer server;
    LiveState state = LiveState::initial();
    state.settingsRevision = 1;
    server.setAnswer({.status = 200, .headers = {}, .body = Json::encode(state, JsonForm::wire)});
    const QByteArray path = "/api/app/v1/settings"_ba;
    // The settings path gets an answer of its own, the default limits, which is where the 30 %
    // that the slider returns to comes from.
    server.setAnswer(path, {.status = 200, .headers = {}, .body = Json::encode(SafetySettings())});
    m_fixture->pairWith(pairingWith(server.certificate()));
    open();
    linkTo(server.port());
    QTRY_VERIFY(m_fixture->store().limitsEditable());

    const QString sentence = u"return_battery: corvane keeps this while the drone flies."_s;
    // Swapped in only after the limits have loaded. Any earlier and the page would never become
    // editable.
    server.setAnswer(path, {.status = 400,
                            .headers = {},
                            .body = R"({"error":"return_battery: corvane keeps this while the )"
                                    R"(drone flies."})"_ba});
    QSlider *battery = slider(u"Return when battery is below"_s)->slider();
    battery->setValue(42);
    // The new value shows at once, before corvane has answered.
    QCOMPARE(slider(u"Return when battery is below"_s)->valueText(), u"42 %"_s);
    m_fixture->run(0.5);
    QTRY_COMPARE(slider(u"Return when battery is below"_s)->valueText(), u"30 %"_s);
    QCOMPARE(battery->value(), 30);
    // Exactly one line, with the server's error text unchanged.
    QCOMPARE(refusalsShown(), QStringList{sentence});
    // The sentence sits right under the row that sprang back.
    QLabel *note = label(sentence);
    const QWidget *row = slider(u"Return when battery is below"_s);
    // Both positions are mapped to the view, as the widgets may have different parents. A row at y
    // = 200 with a height of 60 ends at 259, so the note has to start at 260 or below.
    QVERIFY(note->mapTo(m_view.get(), QPoint()).y()
            > row->mapTo(m_view.get(), QPoint()).y() + row->height() - 1);
    QVERIFY(note->mapTo(m_view.get(), QPoint()).y()
            < slider(u"Don't launch if wind is over"_s)->mapTo(m_view.get(), QPoint()).y());

    // The next move starts afresh.
    battery->setValue(35);
    // No time passes between the move and this check, so it is the move itself that clears the
    // sentence, not a new answer.
    QVERIFY(refusalsShown().isEmpty());
}

QTEST_MAIN(SettingsLinkedTest)
#include "tst_settings_linked.moc"
