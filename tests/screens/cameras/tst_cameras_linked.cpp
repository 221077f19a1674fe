// The camera cards in linked mode show and flip corvane's alert switches: against the real
// corvane-server on loopback, and against a scripted server where corvane must refuse.

#include "HttpClient.h"
#include "ScriptedHttpServer.h"
#include "ServerProcess.h"
#include "StoreFixture.h"
#include "TestPairing.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/components/TextButton.h"
#include "design/components/ToggleSwitch.h"
#include "model/JsonCoding.h"
#include "screens/cameras/CameraCard.h"
#include "screens/cameras/CameraSnoozeRow.h"
#include "screens/cameras/CamerasView.h"
#include "store/AppStore.h"

#include <QLabel>
#include <QLocale>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Serves the real-server test and onServer(); the scripted test spells the same path out as bytes
// for setAnswer().
constexpr QStringView settingsPath = u"/api/app/v1/settings";
// Found by exact text through label(). The checks that it is not shown also hold when no such
// label exists, so the positive check in the unreachable case is what ties this wording to the
// page.
const QString connectLine = u"Connect to corvane to change its limits."_s;

} // namespace

// Each test pairs the fixture with a server before the store is made, shows the page unlinked with
// open(), and then switches to the server with linkTo(). Pairing after makeStore() would be a
// different case from the ones tested here.
class CamerasLinkedTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void theSwitchesAreCorvanesAndAFlipIsWrittenToIt();
    void whileCorvaneCannotBeReachedTheSwitchesAreDisabledAndSaySo();
    void aRefusedFlipSpringsBackWithCorvanesSentenceUnderItsRow();

private:
    void open(const Settings &settings = Settings());
    void linkTo(quint16 port);
    CameraCard *card(const QString &id) const;
    QStringList refusalsShown(const QWidget *within) const;
    // Visibility is judged relative to the page, and a null widget counts as not shown, so the
    // result of label() can be passed in directly.
    bool shown(const QWidget *widget) const { return widget && widget->isVisibleTo(m_view.get()); }
    QLabel *label(const QString &text) const;
    SafetySettings onServer();

    std::unique_ptr<ServerProcess> m_server;
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<CamerasView> m_view;
    // A client of the server running now, with its certificate and token.
    std::optional<HttpClient> m_http;
};

void CamerasLinkedTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SBFont::registerBundled();
}

void CamerasLinkedTest::init()
{
    m_fixture = std::make_unique<StoreFixture>();
}

void CamerasLinkedTest::cleanup()
{
    // The page works on the fixture's store, so it goes before the fixture, and the server goes
    // last so that it outlives the store linked to it.
    m_view.reset();
    m_fixture.reset();
    m_server.reset();
}

// Files and pairing have to be in place before makeStore(), because the store is expected to start
// from them: the first test sees its local switch off before any link is made.
void CamerasLinkedTest::open(const Settings &settings)
{
    // Default settings are not written, so a test that passes nothing starts without a settings
    // file from here.
    if (settings != Settings())
        m_fixture->writeFile(u"settings.json"_s, Json::encode(settings));
    // This pairs with the real server only. Tests with a scripted server leave m_server null and
    // pair the fixture themselves before calling open().
    if (m_server)
        m_fixture->pairWith(pairingWith(m_server->certificate(), m_server->token()));
    m_view = std::make_unique<CamerasView>(m_fixture->makeStore(), nullptr);
    m_view->resize(1100, 900);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

// Works on a copy of the store's current settings, so switches loaded from the file survive the
// change of address. Host and port are set before link mode is applied, so the link starts with
// the right address.
void CamerasLinkedTest::linkTo(quint16 port)
{
    AppStore &store = m_fixture->store();
    Settings linked = store.settings();
    linked.host = u"127.0.0.1"_s;
    linked.port = port;
    store.setSettings(linked);
    store.applyLinkMode(true);
    m_fixture->tickAfter(0.5);
}

// Returns null for an unknown id, and the tests use the result unchecked, so ids must be those of
// cameras on the page.
CameraCard *CamerasLinkedTest::card(const QString &id) const
{
    for (CameraCard *c : m_view->cards()) {
        if (c->camera().id == id)
            return c;
    }
    return nullptr;
}

// Recognises a refusal by its colour, not its wording: a visible label whose text is drawn in
// SB::alert. Another visible label in that colour on the same card would be listed too.
QStringList CamerasLinkedTest::refusalsShown(const QWidget *within) const
{
    QStringList texts;
    for (QLabel *words : within->findChildren<QLabel *>()) {
        if (shown(words) && words->palette().color(QPalette::WindowText) == SB::alert)
            texts.append(words->text());
    }
    return texts;
}

// Finds hidden labels as well, so callers combine it with shown() when visibility matters.
QLabel *CamerasLinkedTest::label(const QString &text) const
{
    for (QLabel *words : m_view->findChildren<QLabel *>()) {
        if (words->text() == text)
            return words;
    }
    return nullptr;
}

// Asks the server itself over HTTP on each call, past the store, so it tells what was really
// written there. Needs m_server and m_http to be set.
SafetySettings CamerasLinkedTest::onServer()
{
    return Json::decodeSafetySettings(m_http->get(m_server->url(settingsPath)).body).value();
}

void CamerasLinkedTest::theSwitchesAreCorvanesAndAFlipIsWrittenToIt()
{
    m_server = std::make_unique<ServerProcess>();
    QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
    m_http.emplace(*m_server);
    SafetySettings corvane;
    corvane.alertUnknownFaces = {{u"driveway"_s, false}};
    corvane.alertPeople = {{u"garden"_s, true}};
    QCOMPARE(m_http
                 ->send("PUT"_ba, m_server->url(settingsPath), Json::encode(corvane),
                       "application/json"_ba)
                 .status,
             200);
    // The local file and the server turn off faces for different cameras, so the source of the
    // switches can be told apart. Unlinked, front is off. Linked, driveway is off and front is on
    // again, since the server's map has no entry for it.
    Settings local;
    local.alertUnknownFaces = {{u"front"_s, false}};
    open(local);
    QVERIFY(!card(u"front"_s)->facesSwitch()->isChecked());

    linkTo(m_server->port());
    // Retried because the server's settings arrive some time after linking. Once they show here,
    // the checks below can be made without waiting.
    QTRY_VERIFY(!card(u"driveway"_s)->facesSwitch()->isChecked());
    QVERIFY(card(u"front"_s)->facesSwitch()->isChecked());
    QVERIFY(card(u"garden"_s)->peopleSwitch()->isChecked());
    QVERIFY(!shown(label(connectLine)));

    ToggleSwitch *people = card(u"driveway"_s)->peopleSwitch();
    QTest::mouseClick(people, Qt::LeftButton);
    // Driveway has no people entry on the server, which reads as off, so one click turns it on.
    // The switch shows that before the write is waited for.
    QVERIFY(people->isChecked());
    m_fixture->run(0.5);
    QTRY_COMPARE(onServer().alertPeople.value(u"driveway"_s), true);
    // Flipping one switch must leave the server's other switches alone: faces are still off for
    // driveway.
    QCOMPARE(onServer().alertUnknownFaces, corvane.alertUnknownFaces);
    QVERIFY(people->isChecked());
    // Neither the server's switches nor the flip may leak into the local file, which still has
    // faces off for front and no people entry.
    const Settings file = Json::decodeSettings(m_fixture->readFile(u"settings.json"_s)).value();
    QCOMPARE(file.alertPeople, local.alertPeople);
    QCOMPARE(file.alertUnknownFaces, local.alertUnknownFaces);
}

void CamerasLinkedTest::whileCorvaneCannotBeReachedTheSwitchesAreDisabledAndSaySo()
{
    m_fixture->pairWithAServerNowhere();
    open();
    QVERIFY(!shown(label(connectLine)));
    quint16 port = 0;
    {
        // Borrows a port from a server that is gone at the end of the scope, so connecting to that
        // port finds nobody listening.
        ScriptedHttpServer gone;
        port = gone.port();
    }
    linkTo(port);
    QTRY_COMPARE(m_fixture->store().linkStatus().kind(), LinkStatus::Kind::failed);
    QVERIFY(shown(label(connectLine)));
    for (const CameraCard *c : m_view->cards()) {
        QVERIFY(!c->facesSwitch()->isEnabled());
        QVERIFY(!c->peopleSwitch()->isEnabled());
        QVERIFY(!c->snoozeRow()->snoozeButton()->isEnabled());
    }
    // A click on a disabled switch must change nothing, so faces stay on, as they are by default.
    QTest::mouseClick(card(u"front"_s)->facesSwitch(), Qt::LeftButton);
    QVERIFY(card(u"front"_s)->facesSwitch()->isChecked());
    // Leaving link mode makes the switches local again, so they work at once without a server.
    m_fixture->store().applyLinkMode(false);
    QVERIFY(!shown(label(connectLine)));
    QVERIFY(card(u"front"_s)->facesSwitch()->isEnabled());
    QVERIFY(card(u"front"_s)->snoozeRow()->snoozeButton()->isEnabled());
}

void CamerasLinkedTest::aRefusedFlipSpringsBackWithCorvanesSentenceUnderItsRow()
{
    ScriptedHttpServer server;
    LiveState state = LiveState::initial();
    state.settingsRevision = 1;
    server.setAnswer({.status = 200, .headers = {}, .body = Json::encode(state, JsonForm::wire)});
    const QByteArray path = "/api/app/v1/settings"_ba;
    server.setAnswer(path, {.status = 200, .headers = {}, .body = Json::encode(SafetySettings())});
    m_fixture->pairWith(pairingWith(server.certificate()));
    open();
    linkTo(server.port());
    // The switches are disabled until the link is up, so a click made before this would do
    // nothing.
    QTRY_VERIFY(m_fixture->store().limitsEditable());

    // The refusal is put in place only after linking succeeded with the 200 answer, so it meets
    // the flip and not the first load.
    server.setAnswer(path, {.status = 400,
                            .headers = {},
                            .body = R"({"error":"alert_unknown_faces: not while armed."})"_ba});
    ToggleSwitch *faces = card(u"garden"_s)->facesSwitch();
    QTest::mouseClick(faces, Qt::LeftButton);
    // The flip shows first and is taken back later: off right after the click, on again once the
    // 400 has come in.
    QVERIFY(!faces->isChecked());
    m_fixture->run(0.5);
    QTRY_VERIFY(faces->isChecked());
    // The note holds just the value of "error", without the JSON around it.
    QCOMPARE(refusalsShown(card(u"garden"_s)),
             QStringList{u"alert_unknown_faces: not while armed."_s});
    QVERIFY(refusalsShown(card(u"driveway"_s)).isEmpty());
    // Under the faces row, above the people row.
    const QLabel *note = label(u"alert_unknown_faces: not while armed."_s);
    // Both positions are mapped to the page, because y values of widgets with different parents
    // cannot be compared directly.
    const int noteY = note->mapTo(m_view.get(), QPoint()).y();
    QVERIFY(noteY > faces->mapTo(m_view.get(), QPoint()).y());
    QVERIFY(noteY < card(u"garden"_s)->peopleSwitch()->mapTo(m_view.get(), QPoint()).y());
}

QTEST_MAIN(CamerasLinkedTest)
#include "tst_cameras_linked.moc"
