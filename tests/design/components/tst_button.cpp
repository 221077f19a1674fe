/*
 * Checks a button's size, colours, clicks, keyboard focus and accessible name against figures
 * worked out here. Sizes are compared with the label's measured width, and colours with single
 * pixels of a grabbed image, after blending the expected colours over the surface behind them. The
 * painting tests share Scene, which puts one button at a fixed place on a plain surface; the
 * others build a bare host of their own. Fonts are registered once, before any test runs, since
 * the widths depend on them.
 */
#include "Probe.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/components/FocusRing.h"
#include "design/components/SBButton.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QtMath>

using namespace Qt::Literals::StringLiterals;

using Kind = SBButtonStyle::Kind;

Q_DECLARE_METATYPE(SBButtonStyle::Kind)

namespace {

// Measures a label apart from the button, so the size test has something to compare with. The font
// must be the one the button draws its label in, or the widths part.
qreal labelAdvance(const QString &text)
{
    return QFontMetricsF(SBFont::text(13, SBFont::Weight::semibold)).horizontalAdvance(text);
}

// A button at a known place on a surface of one colour.
struct Scene {
    // `host` is declared before `button` because the button's initializer already needs it as the
    // parent. No layout is involved, so the button has to be given its size by hand.
    explicit Scene(Kind kind, const QColor &surface)
        : host(new QWidget)
        , button(new SBButton({.kind = kind}, u"Return home"_s, host.get()))
    {
        Probe::fill(host.get(), surface);
        host->resize(240, 60);
        button->move(10, 10);
        button->resize(button->sizeHint());
    }
    // Counts from the button's top left corner; the 10s are where the button was moved to. Each
    // call renders the host afresh, so a change of state shows in the next pixel read.
    QColor pixel(int x, int y) const { return Probe::grab(host.get()).pixelColor(10 + x, 10 + y); }
    // Inside the left padding, clear of the label and of the rounded corners.
    QColor fill() const { return pixel(5, button->height() / 2); }

    std::unique_ptr<QWidget> host;
    // Owned by the host, as its child.
    SBButton *button;
};

} // namespace

class ButtonTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // symbolRoom is what the symbol adds to the width before rounding: 13 + 8 = 21, or 0 without
    // one.
    void aHuggingButtonIsItsLabelPlusSixteenEachSideAndAtLeast34High_data();
    void aHuggingButtonIsItsLabelPlusSixteenEachSideAndAtLeast34High();
    void theSizeStaysTheSameWhenPressedFocusedOrDisabled();
    void aWideButtonFillsTheWidthOfferedAndAHuggingOneKeepsItsOwn();
    void eachKindPaintsItsFillAndBorder_data();
    void eachKindPaintsItsFillAndBorder();
    void aPressedButtonIsDrawnAtThreeQuartersOpacity();
    void aDisabledButtonIsDimmedAndSendsNoClicks();
    void aClickAnywhereInTheRectangleCounts_data();
    void aClickAnywhereInTheRectangleCounts();
    void keyboardFocusShowsATwoPointRingThatStandsOutOnEveryKind_data();
    void keyboardFocusShowsATwoPointRingThatStandsOutOnEveryKind();
    void switchingTheKindRepaintsTheFillAndKeepsTheSize();
    void theAccessibleNameIsTheLabel();
};

void ButtonTest::initTestCase()
{
    // Has to come before any label is measured or drawn, or another font could stand in and change
    // the widths.
    SBFont::registerBundled();
}

void ButtonTest::aHuggingButtonIsItsLabelPlusSixteenEachSideAndAtLeast34High_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<qreal>("symbolRoom");
    QTest::newRow("short") << u"Disarm"_s << QString() << 0.0;
    QTest::newRow("with an arrow") << u"Open live flight \u2192"_s << QString() << 0.0;
    QTest::newRow("with an ellipsis") << u"Land now\u2026"_s << QString() << 0.0;
    // The symbol is 13 points wide and 8 points from the label.
    QTest::newRow("with a symbol") << u"Launch drone"_s << u"paperplane.fill"_s << 21.0;
}

void ButtonTest::aHuggingButtonIsItsLabelPlusSixteenEachSideAndAtLeast34High()
{
    QFETCH(QString, text);
    QFETCH(QString, symbol);
    QFETCH(qreal, symbolRoom);
    QWidget host;
    SBButton button({.kind = Kind::secondary}, text, &host);
    button.setSymbol(symbol);
    // The sum is rounded up once, then 16 is added for each side. A label 80.3 wide with a symbol
    // gives 80.3 + 21 = 101.3, rounded up to 102, and 134 in all.
    QCOMPARE(button.sizeHint().width(), qCeil(symbolRoom + labelAdvance(text)) + 32);
    QCOMPARE(button.sizeHint().height(), 34);
    // With the minimum equal to the hint, a layout will not squeeze the button until its label is
    // cut.
    QCOMPARE(button.minimumSizeHint(), button.sizeHint());
}

void ButtonTest::theSizeStaysTheSameWhenPressedFocusedOrDisabled()
{
    QWidget host;
    SBButton button({.kind = Kind::primary}, u"Arm system"_s, &host);
    // The hint at rest is the measure for each state that follows; if it changed, a press or a
    // disabled button would shift its neighbours in a layout.
    const QSize resting = button.sizeHint();
    button.setDown(true);
    QCOMPARE(button.sizeHint(), resting);
    button.setDown(false);
    button.setFocus(Qt::TabFocusReason);
    QCOMPARE(button.sizeHint(), resting);
    button.setEnabled(false);
    QCOMPARE(button.sizeHint(), resting);
}

void ButtonTest::aWideButtonFillsTheWidthOfferedAndAHuggingOneKeepsItsOwn()
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    // Without margins the layout offers the full 400, which the wide button must then take.
    layout->setContentsMargins(0, 0, 0, 0);
    auto *wide = new SBButton({.kind = Kind::primary, .wide = true}, u"Return home"_s, &host);
    auto *hugging = new SBButton({.kind = Kind::secondary}, u"Ignore"_s, &host);
    layout->addWidget(wide);
    layout->addWidget(hugging);
    host.resize(400, 200);
    // Lays the children out now: the host is never shown, so nothing else would do it before the
    // widths are read.
    layout->activate();
    QCOMPARE(wide->width(), 400);
    QCOMPARE(hugging->width(), hugging->sizeHint().width());
    QCOMPARE(wide->height(), 34);
    QCOMPARE(hugging->height(), 34);
}

void ButtonTest::eachKindPaintsItsFillAndBorder_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QColor>("surface");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("border");
    // A clear border blends to nothing, so for primary and quiet the edge must have the same
    // colour as the fill.
    const QColor clear = SB::clear;
    QTest::newRow("primary") << Kind::primary << SB::page << SB::navy << clear;
    QTest::newRow("secondary") << Kind::secondary << SB::panel << SB::white << SB::rule;
    QTest::newRow("quiet") << Kind::quiet << SB::page << SB::panel << clear;
    QTest::newRow("danger") << Kind::danger << SB::panel << SB::white
                            << SB::withOpacity(SB::alert, 0.45);
    QTest::newRow("onDark") << Kind::onDark << SB::navy << SB::withOpacity(SB::white, 0.08)
                            << SB::withOpacity(SB::white, 0.16);
}

void ButtonTest::eachKindPaintsItsFillAndBorder()
{
    QFETCH(Kind, kind);
    QFETCH(QColor, surface);
    QFETCH(QColor, fill);
    QFETCH(QColor, border);
    const Scene scene(kind, surface);
    const QColor filled = Probe::over(fill, surface);
    // The border is blended over the fill, not over the bare surface. For onDark, a surface
    // channel of 0 becomes 0.08 under the fill and 0.16 + 0.08 * 0.84 = 0.227 at the edge.
    const QColor edged = Probe::over(border, filled);
    const int w = scene.button->width();
    const int h = scene.button->height();
    QVERIFY2(Probe::near(scene.fill(), filled), qPrintable(scene.fill().name()));
    // Takes the middle of each side, away from the rounded corners. The last column is w - 1 and
    // the last row h - 1.
    QVERIFY(Probe::near(scene.pixel(w / 2, 0), edged));
    QVERIFY(Probe::near(scene.pixel(0, h / 2), edged));
    QVERIFY(Probe::near(scene.pixel(w - 1, h / 2), edged));
    QVERIFY(Probe::near(scene.pixel(w / 2, h - 1), edged));
    // The rounded corner leaves the surface showing at the very corner.
    QVERIFY(Probe::near(scene.pixel(0, 0), surface, 40));
}

void ButtonTest::aPressedButtonIsDrawnAtThreeQuartersOpacity()
{
    const Scene scene(Kind::primary, SB::page);
    scene.button->setDown(true);
    // Pressing fades the button into what lies behind it, so the expected fill is navy at 0.75
    // over the page. After the release it must be full navy again.
    QVERIFY(Probe::near(scene.fill(), Probe::over(SB::withOpacity(SB::navy, 0.75), SB::page)));
    scene.button->setDown(false);
    QVERIFY(Probe::near(scene.fill(), SB::navy));
}

void ButtonTest::aDisabledButtonIsDimmedAndSendsNoClicks()
{
    const Scene scene(Kind::primary, SB::page);
    scene.button->setEnabled(false);
    // How far the fill went from the page towards navy, read on the red channel.
    const qreal strength =
        qreal(SB::page.red() - scene.fill().red()) / (SB::page.red() - SB::navy.red());
    // 0 is the bare page and 1 full navy. With a page red of 250, a navy red of 10 and a fill red
    // of 142, this gives 108 / 240 = 0.45, inside the range.
    QVERIFY2(strength >= 0.4 && strength <= 0.5, qPrintable(QString::number(strength)));

    QSignalSpy clicked(scene.button, &QAbstractButton::clicked);
    QTest::mouseClick(scene.button, Qt::LeftButton, {}, scene.button->rect().center());
    QCOMPARE(clicked.count(), 0);
}

void ButtonTest::aClickAnywhereInTheRectangleCounts_data()
{
    QTest::addColumn<QPoint>("offset"); // from the top left; negative from the far edge
    // The corners lie outside the rounded shape that is painted, yet a click there must still
    // count.
    QTest::newRow("top left corner") << QPoint(0, 0);
    QTest::newRow("bottom right corner") << QPoint(-1, -1);
    QTest::newRow("padding beside the label") << QPoint(3, 17);
}

void ButtonTest::aClickAnywhereInTheRectangleCounts()
{
    QFETCH(QPoint, offset);
    QWidget host;
    SBButton button({.kind = Kind::quiet}, u"Simulate a visitor"_s, &host);
    button.resize(button.sizeHint());
    // A negative offset counts back from the far edge: -1 on a button 120 wide gives 119, the last
    // column still inside.
    const QPoint at(offset.x() < 0 ? button.width() + offset.x() : offset.x(),
                    offset.y() < 0 ? button.height() + offset.y() : offset.y());
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton, {}, at);
    QCOMPARE(clicked.count(), 1);
}

void ButtonTest::keyboardFocusShowsATwoPointRingThatStandsOutOnEveryKind_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QColor>("surface");
    QTest::newRow("primary on the page") << Kind::primary << SB::page;
    QTest::newRow("secondary on the page") << Kind::secondary << SB::page;
    QTest::newRow("quiet on the page") << Kind::quiet << SB::page;
    QTest::newRow("danger on the page") << Kind::danger << SB::page;
    QTest::newRow("on dark on navy") << Kind::onDark << SB::navy;
    QTest::newRow("primary on a panel") << Kind::primary << SB::panel;
}

void ButtonTest::keyboardFocusShowsATwoPointRingThatStandsOutOnEveryKind()
{
    QFETCH(Kind, kind);
    QFETCH(QColor, surface);
    Scene scene(kind, surface);
    // A second place for the focus to start from. With only two buttons in the window, Tab from
    // this one goes round to the button under test.
    auto *before = new SBButton({.kind = Kind::quiet}, u"Before"_s, scene.host.get());
    before->move(150, 10);
    scene.host->show();
    // Widgets get keyboard focus only in an active window, so the Tab below depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(scene.host.get()));
    before->setFocus(Qt::OtherFocusReason);
    const QColor fill = scene.fill();
    // The ring must be absent first, or finding it after Tab would prove nothing.
    QVERIFY(!Probe::near(scene.pixel(1, scene.button->height() / 2), FocusRing::color, 8));

    // Focus has to arrive by a real key press, since the ring is meant for keyboard focus.
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(scene.button->hasFocus());
    const int middle = scene.button->height() / 2;
    // The ring lies inside the button's own rectangle and is two pixels thick, so columns 0 and 1
    // must both show it, as must rows 0 and 1 below.
    for (const int x : {0, 1})
        QVERIFY2(Probe::near(scene.pixel(x, middle), FocusRing::color, 8),
                 qPrintable(u"%1 at x %2"_s.arg(scene.pixel(x, middle).name()).arg(x)));
    for (const int y : {0, 1})
        QVERIFY(Probe::near(scene.pixel(scene.button->width() / 2, y), FocusRing::color, 8));
    // The fill is read at x = 5, further in than the ring reaches, so it must match exactly.
    QCOMPARE(scene.fill(), fill);
    // The ring touches the fill on its inner side and the surface on its outer side, so it needs a
    // ratio of 3 to 1 against both.
    QVERIFY2(Probe::contrast(FocusRing::color, fill) >= 3, qPrintable(fill.name()));
    QVERIFY2(Probe::contrast(FocusRing::color, surface) >= 3, qPrintable(surface.name()));
}

void ButtonTest::switchingTheKindRepaintsTheFillAndKeepsTheSize()
{
    const Scene scene(Kind::secondary, SB::page);
    const QSize size = scene.button->sizeHint();
    scene.button->setButtonStyle({.kind = Kind::primary});
    QCOMPARE(scene.button->sizeHint(), size);
    QVERIFY(Probe::near(scene.fill(), SB::navy));
    // `wide` was left out of the style above and so is off: the width stays fixed until a style
    // turns it on.
    QCOMPARE(scene.button->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    scene.button->setButtonStyle({.kind = Kind::primary, .wide = true});
    QCOMPARE(scene.button->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

void ButtonTest::theAccessibleNameIsTheLabel()
{
    QWidget host;
    SBButton button({.kind = Kind::danger}, u"Land now\u2026"_s, &host);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&button);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), u"Land now\u2026"_s);
    QCOMPARE(accessible->role(), QAccessible::Button);
    // The interface fetched earlier is read again, so the name must come from the button's present
    // text and not from a copy made at the start.
    button.setText(u"Land here"_s);
    QCOMPARE(accessible->text(QAccessible::Name), u"Land here"_s);
}

QTEST_MAIN(ButtonTest)
#include "tst_button.moc"
