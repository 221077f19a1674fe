/*
 * Opens the welcome view on a store from StoreFixture and checks its buttons, its look without a
 * hero picture, its wording and its layout. Each test goes through open(), which prepares the
 * settings file, makes the store, picks the section and shows the view; the test then clicks,
 * grabs or measures the widgets it finds by type or text. The fixture and view are made afresh for
 * each test row, so a click that alters the settings cannot affect the next row.
 */
#include "StoreFixture.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/components/ArtImage.h"
#include "design/components/Eyebrow.h"
#include "design/components/Headline.h"
#include "design/components/SBButton.h"
#include "model/JsonCoding.h"
#include "screens/welcome/WelcomeStep.h"
#include "screens/welcome/WelcomeView.h"
#include "store/AppStore.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// Lets Section be stored in a QVariant, which the test data columns and QFETCH rely on.
Q_DECLARE_METATYPE(Section)

namespace {

// Gives the colour seen when a translucent top lies on an opaque bottom, channel by channel. With
// an alpha of 0.55, a top of 10 over a bottom of 110 gives 5.5 + 49.5 = 55.
QColor over(const QColor &top, const QColor &bottom)
{
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// Compares red, green and blue separately and ignores alpha. The tolerance absorbs the rounding of
// blended colours to whole channel values: 52 against 55 passes, 51 does not.
bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class WelcomeViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void eachButtonClosesTheWelcomeAndLeavesTheModeAlone_data();
    void eachButtonClosesTheWelcomeAndLeavesTheModeAlone();
    void aMissingHeroLeavesThePlaceholderUnderTheShade();
    void theStepsReadInOrder();
    void theTextKeepsItsMeasureAndIsNeverCutOff_data();
    void theTextKeepsItsMeasureAndIsNeverCutOff();

private:
    void open(const Settings &settings, Section section, bool showAgain);
    SBButton *button(const QString &text) const;

    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<WelcomeView> m_view;
};

void WelcomeViewTest::initTestCase()
{
    SBFont::registerBundled();
}

void WelcomeViewTest::init()
{
    m_fixture = std::make_unique<StoreFixture>();
}

void WelcomeViewTest::cleanup()
{
    // The view goes first because it was built on the store obtained from the fixture.
    m_view.reset();
    m_fixture.reset();
}

void WelcomeViewTest::open(const Settings &settings, Section section, bool showAgain)
{
    // The file has to be in place before makeStore() for the store to start from it. Default
    // settings write no file, which stands for a first start.
    if (settings != Settings())
        m_fixture->writeFile(u"settings.json"_s, Json::encode(settings));
    AppStore &store = m_fixture->makeStore();
    store.setSection(section);
    // Settings that are already onboarded need the welcome to be asked for, as when it is opened
    // again from the settings.
    if (showAgain)
        store.setShowWelcome(true);
    QVERIFY(store.showWelcome());
    m_view = std::make_unique<WelcomeView>(store, nullptr);
    m_view->resize(1200, 800);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

// Returns the first button with exactly this text, or null when there is none, so callers check
// the result before using it.
SBButton *WelcomeViewTest::button(const QString &text) const
{
    for (SBButton *candidate : m_view->findChildren<SBButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

void WelcomeViewTest::eachButtonClosesTheWelcomeAndLeavesTheModeAlone_data()
{
    QTest::addColumn<bool>("onboardedBefore");
    QTest::addColumn<Section>("sectionBefore");
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<Section>("sectionAfter");
    // Exploring keeps the section that was open, while connecting ends in the settings. The first
    // column also decides whether open() has to ask for the welcome again.
    QTest::newRow("explore on a first start")
        << false << Section::overview << u"Explore in demo mode"_s << Section::overview;
    QTest::newRow("connect on a first start")
        << false << Section::overview << u"Connect to corvane"_s << Section::settings;
    QTest::newRow("connect when shown again from the settings")
        << true << Section::settings << u"Connect to corvane"_s << Section::settings;
    QTest::newRow("explore when shown again from the settings")
        << true << Section::settings << u"Explore in demo mode"_s << Section::settings;
}

void WelcomeViewTest::eachButtonClosesTheWelcomeAndLeavesTheModeAlone()
{
    QFETCH(bool, onboardedBefore);
    QFETCH(Section, sectionBefore);
    QFETCH(QString, buttonText);
    QFETCH(Section, sectionAfter);
    Settings settings;
    settings.onboarded = onboardedBefore;
    open(settings, sectionBefore, onboardedBefore);
    AppStore &store = m_fixture->store();
    // The spy is created after open() has set the section, so it counts only changes caused by the
    // click.
    QSignalSpy sectionChanged(&store, &AppStore::sectionChanged);

    SBButton *pressed = button(buttonText);
    QVERIFY(pressed);
    QTest::mouseClick(pressed, Qt::LeftButton);

    QVERIFY(!store.showWelcome());
    QVERIFY(store.settings().onboarded);
    // Connecting only leads to the settings; link mode stays off and the status stays at demo
    // whichever button is pressed.
    QVERIFY(!store.settings().linkMode);
    QCOMPARE(store.linkStatus(), LinkStatus::demo());
    QCOMPARE(store.section(), sectionAfter);
    // Going from overview to settings must signal once; connecting while already in the settings
    // must not signal at all.
    QCOMPARE(sectionChanged.size(), sectionAfter == sectionBefore ? 0 : 1);
    // Starting from the settings passed in and changing one field proves that the click altered
    // nothing but onboarded.
    Settings expected = settings;
    expected.onboarded = true;
    QCOMPARE(store.settings(), expected);
    // Reading the file back shows that the change also reached the disk, not just the store in
    // memory.
    const Decoded<Settings> saved = Json::decodeSettings(m_fixture->readFile(u"settings.json"_s));
    QVERIFY(saved);
    QCOMPARE(saved.value(), expected);
}

void WelcomeViewTest::aMissingHeroLeavesThePlaceholderUnderTheShade()
{
    open(Settings(), Section::overview, false);
    QVERIFY(m_view->findChild<ArtImage *>());
    const QImage image = m_view->grab().toImage();
    // Positions come from the grabbed image's own size, not the widget's, so they hold at other
    // pixel densities too.
    const int y = image.height() - 4; // below the vertically centred text
    // Leading edge: the placeholder under navy at 92 %; trailing edge: the placeholder alone.
    const QColor leading = image.pixelColor(1, y);
    const QColor trailing = image.pixelColor(image.width() - 1, y);
    QVERIFY2(near(leading, over(SB::withOpacity(SB::navy, 0.92), SB::navy3)),
             qPrintable(leading.name()));
    QVERIFY2(near(trailing, SB::navy3), qPrintable(trailing.name()));
    // Halfway across, the shade has thinned to 55 %, so the expected colour is 0.55 of navy plus
    // 0.45 of navy3.
    const QColor middle = image.pixelColor(image.width() / 2, y);
    QVERIFY2(near(middle, over(SB::withOpacity(SB::navy, 0.55), SB::navy3)),
             qPrintable(middle.name()));

    // The text column is unaffected by the missing picture.
    for (QWidget *text : {static_cast<QWidget *>(m_view->findChild<Eyebrow *>()),
                          static_cast<QWidget *>(m_view->findChild<Headline *>()),
                          static_cast<QWidget *>(button(u"Explore in demo mode"_s)),
                          static_cast<QWidget *>(button(u"Connect to corvane"_s))}) {
        // The null test comes first because a widget that was not found arrives here as a null
        // pointer.
        QVERIFY(text && text->isVisible());
    }
}

void WelcomeViewTest::theStepsReadInOrder()
{
    open(Settings(), Section::overview, false);
    QStringList titles;
    QStringList bodies;
    // findChildren follows the order of the child widgets, so the lists also check the sequence of
    // the steps, not just their wording.
    for (const WelcomeStep *step : m_view->findChildren<WelcomeStep *>()) {
        titles.append(step->title());
        bodies.append(step->body());
    }
    QCOMPARE(titles, (QStringList{u"Your cameras spot someone they don't recognise"_s,
                                  u"You decide"_s, u"The drone keeps watch, then comes home"_s}));
    QCOMPARE(
        bodies,
        (QStringList{u"UniFi Protect face and person detection. Family and friends you've "
                     u"added are ignored."_s,
                     u"An alert arrives on this computer and your phone. The drone only launches "
                     u"when you say yes."_s,
                     u"It follows from about 15 m at 15 m high, never leaves your boundary, "
                     u"rides out gusts and lands on its pad."_s}));
}

void WelcomeViewTest::theTextKeepsItsMeasureAndIsNeverCutOff_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::newRow("wide window") << 1400;
    QTest::newRow("narrow window") << 560;
}

void WelcomeViewTest::theTextKeepsItsMeasureAndIsNeverCutOff()
{
    QFETCH(int, windowWidth);
    open(Settings(), Section::overview, false);
    m_view->resize(windowWidth, 900);
    QCoreApplication::processEvents();
    // A shown window may take its new size only later, so this waits for the width before anything
    // is measured.
    QTRY_COMPARE(m_view->width(), windowWidth);

    const auto *eyebrow = m_view->findChild<Eyebrow *>();
    const auto *headline = m_view->findChild<Headline *>();
    QCOMPARE(eyebrow->x(), 72);
    QCOMPARE(headline->x(), 72);
    QVERIFY(headline->width() <= 560);
    // In the narrow window this limit is the tighter one: the right edge must stay below 560 - 64
    // = 496, which from x = 72 leaves at most 424 for the width. In the wide window the cap of 560
    // governs.
    QVERIFY(headline->geometry().right() < windowWidth - 64);
    // The height needed grows as the text wraps onto more lines, so it is asked for at the width
    // the headline really has.
    QVERIFY(headline->height() >= headline->heightForWidth(headline->width()));
    for (const WelcomeStep *step : m_view->findChildren<WelcomeStep *>()) {
        QCOMPARE(step->x(), 0); // in the steps column, which starts at the padding
        QVERIFY(step->width() <= 520);
        QVERIFY(step->parentWidget()->x() == 72);
        QVERIFY(step->height() >= step->heightForWidth(step->width()));
    }
}

QTEST_MAIN(WelcomeViewTest)
#include "tst_welcome.moc"
