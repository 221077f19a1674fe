#include "StoreFixture.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/components/SBButton.h"
#include "design/components/StatusDot.h"
#include "screens/approval/ApprovalCard.h"
#include "screens/approval/ApprovalOverlay.h"
#include "screens/approval/VerdictLine.h"
#include "screens/live/WayHomeBar.h"
#include "shell/MainWindow.h"
#include "shell/RootView.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

using Change = std::function<void(LiveState &)>;
Q_DECLARE_METATYPE(Change)

namespace {

// The tour's pictures are of the window's content at this size.
constexpr QSize contentSize{1360, 860};
// What the window does by itself (a layer fading, a resize) is waited for this long at most:
// a sanitized build on a busy machine takes its time.
constexpr int settleMs = 20000;

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// Pictures of the launch verdict on the approval card and of the way home on the live page, as
// the screenshot tour takes its own: the main window's content at 1360 × 860 points and the
// screen's scale, one PNG each, written to CORVANE_PICTURES_DIR. Each picture is checked for
// what it is meant to show.
class PicturesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void theApprovalCardWithEachVerdict_data();
    void theApprovalCardWithEachVerdict();
    void theLivePageWithTheWayHome_data();
    void theLivePageWithTheWayHome();

private:
    AppStore &store() { return m_fixture->store(); }
    RootView *root() const { return qobject_cast<RootView *>(m_window->centralWidget()); }
    // The picture the tour would take, saved under `name`.
    QImage shot(const QString &name);
    // Where a point of `widget` falls in a picture of the window's content.
    QPoint inPicture(const QWidget *widget, QPoint at) const;

    QString m_folder;
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<MainWindow> m_window;
};

void PicturesTest::initTestCase()
{
    SBFont::registerBundled();
    m_folder = qEnvironmentVariable("CORVANE_PICTURES_DIR");
    QVERIFY2(!m_folder.isEmpty(), "CORVANE_PICTURES_DIR names the folder for the pictures");
    QVERIFY(QDir().mkpath(m_folder));
}

void PicturesTest::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    // The window's own clocks (the countdown, the dates) read the computer's.
    m_fixture->now = QDateTime::currentDateTimeUtc();
    AppStore &made = m_fixture->makeStore();
    Settings onboarded = made.settings();
    onboarded.onboarded = true;
    made.setSettings(onboarded);
    made.setShowWelcome(false);
    m_window = std::make_unique<MainWindow>(made);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), settleMs));
    const QSize frame = m_window->size() - m_window->centralWidget()->size();
    m_window->resize(contentSize + frame);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->centralWidget()->size(), contentSize, settleMs);
}

void PicturesTest::cleanup()
{
    m_window.reset();
    m_fixture.reset();
}

QImage PicturesTest::shot(const QString &name)
{
    const QImage picture = m_window->centralWidget()->grab().toImage();
    const qreal scale = m_window->devicePixelRatioF();
    [&] { QCOMPARE(picture.size(), contentSize * scale); }();
    const QString file = m_folder + u'/' + name + u".png"_s;
    if (!picture.save(file, "PNG"))
        qWarning("could not write %s", qPrintable(file));
    return picture;
}

QPoint PicturesTest::inPicture(const QWidget *widget, QPoint at) const
{
    return (QPointF(widget->mapTo(m_window->centralWidget(), at)) * m_window->devicePixelRatioF())
        .toPoint();
}

void PicturesTest::theApprovalCardWithEachVerdict_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("launch");
    QTest::newRow("20-approval-ready")
        << Change([](LiveState &) {}) << u"Ready to fly"_s << SB::teal << u"Launch drone"_s;
    QTest::newRow("21-approval-caution") << Change([](LiveState &s) {
        s.windKmh = 14;
        s.gustKmh = 27.3;
    }) << u"Gusty \u2014 27 of your 30 km/h limit"_s
                                         << SB::caution << u"Launch drone"_s;
    QTest::newRow("22-approval-no-go")
        << Change([](LiveState &s) { s.windKmh = 34.1; })
        << u"Too windy to fly \u2014 34 km/h, limit 30"_s << SB::alert << u"Launch anyway"_s;
}

void PicturesTest::theApprovalCardWithEachVerdict()
{
    QFETCH(Change, change);
    QFETCH(QString, verdict);
    QFETCH(QColor, color);
    QFETCH(QString, launch);
    // A visitor on the driveway as the simulator raises it, the weather then set for the row.
    store().simulate(Scenario::driveway);
    LiveState state = store().state();
    QCOMPARE(state.phase, Phase::awaitingApproval);
    change(state);
    store().setState(state);
    QTRY_VERIFY_WITH_TIMEOUT(root()->approvalLayer()->isCovering(), settleMs);
    const auto *overlay = root()->approvalLayer()->findChild<ApprovalOverlay *>();
    QVERIFY(overlay);
    const VerdictLine *line = overlay->card()->verdictLine();
    QCOMPARE(line->text(), verdict);
    QCOMPARE(overlay->card()->launchButton()->text(), launch);

    const QImage picture = shot(QString::fromLatin1(QTest::currentDataTag()));
    const auto *dot = line->findChild<StatusDot *>();
    QVERIFY(near(picture.pixelColor(inPicture(dot, dot->rect().center())), color, 24));
}

void PicturesTest::theLivePageWithTheWayHome_data()
{
    QTest::addColumn<double>("returnBattery");
    QTest::addColumn<int>("flightSeconds");
    QTest::addColumn<bool>("tight");
    QTest::newRow("23-live-way-home") << 30.0 << 20 << false;
    // Coming home on its own at 85 %, the flight runs short of battery for the way home about
    // half a minute in.
    QTest::newRow("24-live-way-home-short") << 85.0 << 40 << true;
}

void PicturesTest::theLivePageWithTheWayHome()
{
    QFETCH(double, returnBattery);
    QFETCH(int, flightSeconds);
    QFETCH(bool, tight);
    // Flown on the store's clock up to the computer's, whose time the flight's clock shows.
    m_fixture->now = QDateTime::currentDateTimeUtc().addSecs(-flightSeconds);
    Settings limits = store().settings();
    limits.returnBattery = returnBattery;
    store().setSettings(limits);
    store().simulate(Scenario::driveway);
    m_fixture->tickAfter(0.05);
    store().send(Command::approve);
    for (int i = 0; i < 20 * flightSeconds; ++i) {
        m_fixture->tickAfter(0.05);
        QVERIFY(store().wayHome());
    }
    QCOMPARE(store().section(), Section::live);
    QTRY_VERIFY_WITH_TIMEOUT(
        !root()->approvalLayer()->isShown() && !root()->approvalLayer()->isVisible(), settleMs);
    const auto *bar = root()->page(Section::live)->findChild<WayHomeBar *>();
    QVERIFY(bar && bar->isVisible());
    QVERIFY2(bar->line().startsWith(u"About "_s), qPrintable(bar->line()));
    QCOMPARE(bar->isTight(), tight);

    const QImage picture = shot(QString::fromLatin1(QTest::currentDataTag()));
    // The bar's charge at its start, in teal, or the caution colour when the way home is short.
    const QPoint charge = inPicture(bar, QPoint(8, WayHomeBar::tickHeight / 2));
    QVERIFY(near(picture.pixelColor(charge), tight ? SB::caution : SB::teal, 24));
}

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
