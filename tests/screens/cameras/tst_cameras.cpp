/*
 * Tests the cameras page: its cards, their two alert switches, the status pill and the grid layout
 * that places them. Before each test, init() builds a store through StoreFixture and shows a
 * CamerasView on it. The tests then change settings or live state in the store, or click a switch,
 * and check that page and store agree in both directions. The grid tests leave the store aside and
 * drive CameraGridLayout directly with plain widgets.
 */
#include "StoreFixture.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/components/Eyebrow.h"
#include "design/components/Paragraph.h"
#include "design/components/ToggleSwitch.h"
#include "model/JsonCoding.h"
#include "screens/cameras/CameraCard.h"
#include "screens/cameras/CameraGridLayout.h"
#include "screens/cameras/CameraStatusPill.h"
#include "screens/cameras/CamerasView.h"
#include "store/AppStore.h"

#include <QLabel>
#include <QLocale>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

using Entries = QMap<QString, bool>;

namespace {

// Lets one test body serve both switches of a card, with the data row choosing between them.
enum class Which { faces, people };

ToggleSwitch *switchOf(const CameraCard *card, Which which)
{
    return which == Which::faces ? card->facesSwitch() : card->peopleSwitch();
}

QStringList cardIds(const CamerasView &view)
{
    QStringList ids;
    for (const CameraCard *card : view.cards())
        ids.append(card->camera().id);
    return ids;
}

} // namespace

// Stands after the unnamed namespace because the macro must be used at global scope, and it lets
// the enum serve as a data column.
Q_DECLARE_METATYPE(Which)

class CamerasTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void untouchedCamerasAlertOnUnknownFacesButNotOnEveryPerson();
    void flippingASwitchStoresAnExplicitEntryForThatCameraOnly_data();
    void flippingASwitchStoresAnExplicitEntryForThatCameraOnly();
    void switchesFollowSettingsChangedElsewhere();
    void thePillSaysWhetherTheCameraIsLive_data();
    void thePillSaysWhetherTheCameraIsLive();
    void anEmptyCameraListShowsTheHeaderOverAnEmptyGrid();
    void cardsFollowTheCameraListAndAreKeptWhileTheirCameraIsListed();
    void gridFitsColumnsOfAtLeast300_data();
    void gridFitsColumnsOfAtLeast300();
    void gridRowsAreAsTallAsTheirTallestCard();

private:
    // Only builds a copy of the store's state with another camera list; the caller still has to
    // pass it to setState().
    LiveState withCameras(const QList<CameraInfo> &cameras) const;

    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<CamerasView> m_view;
};

void CamerasTest::initTestCase()
{
    // A fixed locale keeps the texts from depending on the machine the tests run on.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SBFont::registerBundled();
}

void CamerasTest::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_fixture->makeStore();
    m_view = std::make_unique<CamerasView>(m_fixture->store(), nullptr);
    m_view->resize(1100, 800);
    // The view is shown for every test because clicks, grabbed pixels and positions need a page
    // that has been laid out.
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void CamerasTest::cleanup()
{
    // The view was built on the fixture's store, so it is destroyed first.
    m_view.reset();
    m_fixture.reset();
}

LiveState CamerasTest::withCameras(const QList<CameraInfo> &cameras) const
{
    LiveState state = m_fixture->store().state();
    state.site.cameras = cameras;
    return state;
}

void CamerasTest::untouchedCamerasAlertOnUnknownFacesButNotOnEveryPerson()
{
    // Other tests pick cards by index and rely on this order: 0 is the driveway, 1 the front and 2
    // the garden.
    QCOMPARE(cardIds(*m_view), (QStringList{u"driveway"_s, u"front"_s, u"garden"_s}));
    for (const CameraCard *card : m_view->cards()) {
        QVERIFY(card->facesSwitch()->isChecked());
        QVERIFY(!card->peopleSwitch()->isChecked());
        // Each switch is named with its camera, so a reader knows whose it is.
        QCOMPARE(card->facesSwitch()->accessibleName(),
                 card->camera().name + u": faces it doesn't recognise"_s);
        QCOMPARE(card->peopleSwitch()->accessibleName(),
                 card->camera().name + u": any person, even without a face"_s);
    }
}

void CamerasTest::flippingASwitchStoresAnExplicitEntryForThatCameraOnly_data()
{
    QTest::addColumn<Which>("which");
    QTest::addColumn<int>("card");
    QTest::addColumn<Entries>("afterOne");
    QTest::addColumn<Entries>("afterTwo");

    // The number is the card's index. Each expected map holds the clicked camera alone, so an
    // entry written for another camera fails the comparison.
    QTest::newRow("faces off, then back on")
        << Which::faces << 0 << Entries{{u"driveway"_s, false}} << Entries{{u"driveway"_s, true}};
    QTest::newRow("people on, then back off")
        << Which::people << 2 << Entries{{u"garden"_s, true}} << Entries{{u"garden"_s, false}};
}

void CamerasTest::flippingASwitchStoresAnExplicitEntryForThatCameraOnly()
{
    QFETCH(Which, which);
    QFETCH(int, card);
    QFETCH(Entries, afterOne);
    QFETCH(Entries, afterTwo);
    AppStore &store = m_fixture->store();
    // Both lambdas read the settings anew on each call, so they show the state after the latest
    // click.
    const auto entries = [&] {
        return which == Which::faces ? store.settings().alertUnknownFaces
                                     : store.settings().alertPeople;
    };
    const auto otherEntries = [&] {
        return which == Which::faces ? store.settings().alertPeople
                                     : store.settings().alertUnknownFaces;
    };
    ToggleSwitch *toggle = switchOf(m_view->cards()[card], which);

    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(entries(), afterOne);
    QVERIFY(otherEntries().isEmpty());
    // The file is read straight after the click, so the change must already be on disk and must
    // decode to exactly what the store holds.
    const Decoded<Settings> saved = Json::decodeSettings(m_fixture->readFile(u"settings.json"_s));
    QVERIFY(saved);
    QCOMPARE(saved.value(), store.settings());
    for (int other = 0; other < 3; ++other) {
        // The other two cards keep their defaults, which are on for unknown faces and off for
        // people, so the expected value is simply whether the faces switch is being tested.
        if (other != card)
            QCOMPARE(switchOf(m_view->cards()[other], which)->isChecked(), which == Which::faces);
    }

    // Back to the default is still a choice the user made: it is written down, not dropped.
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(entries(), afterTwo);
    QCOMPARE(toggle->isChecked(), afterTwo.first());
}

void CamerasTest::switchesFollowSettingsChangedElsewhere()
{
    AppStore &store = m_fixture->store();
    Settings settings = store.settings();
    settings.alertPeople.insert(u"front"_s, true);
    settings.alertUnknownFaces.insert(u"garden"_s, false);
    store.setSettings(settings);

    // Checked without waiting, so the cards must have followed by the time setSettings() returns.
    // The driveway has no entry in either map and keeps both defaults.
    QVERIFY(m_view->cards()[1]->peopleSwitch()->isChecked());
    QVERIFY(!m_view->cards()[2]->facesSwitch()->isChecked());
    QVERIFY(m_view->cards()[0]->facesSwitch()->isChecked());
    QVERIFY(!m_view->cards()[0]->peopleSwitch()->isChecked());
}

void CamerasTest::thePillSaysWhetherTheCameraIsLive_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("dot");
    QTest::newRow("online") << true << u"LIVE"_s << QColor(SB::dTeal);
    // The camera still counts as online in this row: being linked without word from the server
    // takes precedence over the flag.
    QTest::newRow("offline") << false << u"OFFLINE"_s << QColor(SB::alert);
    QTest::newRow("linked, nothing from the server yet")
        << true << u"NOT CONNECTED"_s << QColor(SB::muted);
}

void CamerasTest::thePillSaysWhetherTheCameraIsLive()
{
    QFETCH(bool, online);
    QFETCH(QString, text);
    QFETCH(QColor, dot);
    QList<CameraInfo> cameras = m_fixture->store().state().site.cameras;
    // Only the front camera changes, and its card is the one examined below.
    cameras[1].online = online;
    m_fixture->store().setState(withCameras(cameras));
    if (text == u"NOT CONNECTED"_s) {
        // The cameras the store holds are the built-in site's, not the server's.
        Settings linked = m_fixture->store().settings();
        linked.host = u"no host"_s;
        m_fixture->store().setSettings(linked);
        m_fixture->store().applyLinkMode(true);
    }

    CameraStatusPill *pill = m_view->cards()[1]->statusPill();
    QCOMPARE(pill->text(), text);
    QCOMPARE(pill->dotColor(), dot);
    QCOMPARE(pill->accessibleName(), text);
    // The dot, 8 in from the pill's leading edge, vertically centred, is painted in it.
    const QImage picture = pill->grab().toImage();
    // Column 11 lies 3 pixels into a dot that starts at 8, and half the height is its middle row,
    // so the sample hits solid colour and can be compared exactly.
    QCOMPARE(QColor(picture.pixel(11, pill->height() / 2)), dot);
    // The pill sits 12 in from the snapshot's corner.
    QCOMPARE(pill->pos(), QPoint(12, 12));
}

void CamerasTest::anEmptyCameraListShowsTheHeaderOverAnEmptyGrid()
{
    m_fixture->store().setState(withCameras({}));
    // Removed cards may stay in the widget tree until the event loop has deleted them, so their
    // disappearance is polled.
    QTRY_VERIFY(m_view->findChildren<CameraCard *>().isEmpty());

    QVERIFY(m_view->cards().isEmpty());
    QCOMPARE(m_view->findChild<Eyebrow *>()->text(), u"Cameras \u00b7 UniFi Protect"_s);
    QVERIFY(m_view->findChild<Paragraph *>()->text().startsWith(u"Each camera can alert"_s));
    QCOMPARE(m_view->grid()->layout()->count(), 0);
    // With no rows there must be no row spacing either, and the height is 0 and not a negative
    // gap.
    QCOMPARE(m_view->grid()->layout()->heightForWidth(m_view->grid()->width()), 0);
}

void CamerasTest::cardsFollowTheCameraListAndAreKeptWhileTheirCameraIsListed()
{
    AppStore &store = m_fixture->store();
    // The old pointers show whether a card was kept or built anew.
    const QList<CameraCard *> before = m_view->cards();
    QList<CameraInfo> cameras = store.state().site.cameras;

    CameraInfo porch;
    porch.id = u"porch"_s;
    porch.name = u"Porch"_s;
    porch.snapshot = u"snapshot-porch"_s;
    // Garden and driveway swap ends, the porch is new and the front is dropped. From here on index
    // 0 is the garden, so that is the camera taken offline on the next line.
    cameras = {cameras[2], porch, cameras[0]};
    cameras[0].online = false;
    store.setState(withCameras(cameras));

    QCOMPARE(cardIds(*m_view), (QStringList{u"garden"_s, u"porch"_s, u"driveway"_s}));
    QCOMPARE(m_view->cards()[0], before[2]);
    QCOMPARE(m_view->cards()[2], before[0]);
    QCOMPARE(m_view->cards()[0]->statusPill()->text(), u"OFFLINE"_s);
    QVERIFY(!before.contains(m_view->cards()[1]));
    QCOMPARE(m_view->cards()[1]->findChild<QLabel *>()->text(), u"Porch"_s);
    // Laid out in the new order: garden first, driveway last.
    QTRY_VERIFY(m_view->cards()[0]->x() < m_view->cards()[1]->x());
    QVERIFY(m_view->cards()[1]->x() < m_view->cards()[2]->x());
    QTRY_COMPARE(m_view->findChildren<CameraCard *>().size(), 3);

    // A camera that returns keeps the choices stored for it.
    Settings settings = store.settings();
    // Stored while no front camera is listed. When the initial list returns, its new card at index
    // 1 must take its switch from this entry.
    settings.alertPeople.insert(u"front"_s, true);
    store.setSettings(settings);
    store.setState(withCameras(LiveState::initial().site.cameras));
    QVERIFY(m_view->cards()[1]->peopleSwitch()->isChecked());
}

void CamerasTest::gridFitsColumnsOfAtLeast300_data()
{
    // A number n of columns needs 300n + 24(n - 1): 624 for two and 948 for three, with the widths
    // just below each giving one column fewer. There is always at least one column, even at 200.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("narrower than one") << 200 << 1;
    QTest::newRow("600: two would need 624") << 600 << 1;
    QTest::newRow("623") << 623 << 1;
    QTest::newRow("624") << 624 << 2;
    QTest::newRow("947") << 947 << 2;
    QTest::newRow("948") << 948 << 3;
    QTest::newRow("1000") << 1000 << 3;
}

void CamerasTest::gridFitsColumnsOfAtLeast300()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    QCOMPARE(CameraGridLayout::columnCount(width), columns);

    // Laid out: the cards share the width equally, 24 apart.
    QWidget grid;
    auto *layout = new CameraGridLayout(&grid);
    QList<QWidget *> cells;
    for (int i = 0; i < 4; ++i) {
        auto *cell = new QWidget(&grid);
        cell->setFixedHeight(100);
        cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(cell);
        cells.append(cell);
    }
    layout->setGeometry(QRect(0, 0, width, layout->heightForWidth(width)));
    // At 1000 with three columns this is (1000 - 48) / 3 = 317 with one pixel left over, which is
    // why the check allows a difference of 1.
    const int cellWidth = (width - 24 * (columns - 1)) / columns;
    QVERIFY(qAbs(cells[0]->width() - cellWidth) <= 1);
    if (columns > 1) {
        // QRect::right() is the last column inside the rectangle, so 1 is added to reach the true
        // edge before the gap of 24.
        QCOMPARE(cells[1]->x(), cells[0]->geometry().right() + 1 + 24);
        QCOMPARE(cells[1]->y(), 0);
    }
    QCOMPARE(cells[columns - 1]->geometry().right() + 1, width);
    // Rounds up: four cells in three columns make (4 + 2) / 3 = 2 rows, and with 32 between rows
    // the height is 232.
    const int rows = (4 + columns - 1) / columns;
    QCOMPARE(layout->heightForWidth(width), rows * 100 + (rows - 1) * 32);
}

void CamerasTest::gridRowsAreAsTallAsTheirTallestCard()
{
    QWidget grid;
    auto *layout = new CameraGridLayout(&grid);
    const QList<int> heights{100, 140, 90};
    QList<QWidget *> cells;
    for (int height : heights) {
        auto *cell = new QWidget(&grid);
        cell->setMinimumHeight(height);
        layout->addWidget(cell);
        cells.append(cell);
    }
    // At 624 there are two columns of 300. The cells of 100 and 140 share the first row, so the
    // third starts at 172 and the whole grid is 262 high.
    layout->setGeometry(QRect(0, 0, 624, layout->heightForWidth(624)));

    QCOMPARE(cells[2]->y(), 140 + 32);
    QCOMPARE(cells[2]->x(), 0);
    QCOMPARE(layout->heightForWidth(624), 140 + 32 + 90);
    // Hidden cards leave no gap.
    cells[1]->hide();
    layout->setGeometry(QRect(0, 0, 624, layout->heightForWidth(624)));
    QCOMPARE(cells[2]->pos(), QPoint(324, 0));
}

QTEST_MAIN(CamerasTest)
#include "tst_cameras.moc"
