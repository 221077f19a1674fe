/*
 * Checks that menus styled by PageMenu take on the page's face and colours, whether they hang off
 * a PullDownButton, open from a line edit's context menu or are styled directly. Two tests read
 * the menu's font and palette through one shared check; the other two grab a painted menu and
 * compare single pixels with the expected colours. The bundled fonts are registered once before
 * the tests.
 */
#include "Probe.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/components/PageMenu.h"
#include "design/components/PullDownButton.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shared by the palette check and the pixel check, so that both expect the same tint.
constexpr qreal hoverTintOpacity = 0.10;

// The highlight is compared with its alpha still in it; how it looks once blended with the page is
// left to the test that reads pixels.
bool carriesThePageLook(const QMenu *menu)
{
    const QPalette palette = menu->palette();
    return menu->font().family() == u"Inter"_s && palette.color(QPalette::Window) == SB::page
           && palette.color(QPalette::WindowText) == SB::ink
           && palette.color(QPalette::Text) == SB::ink
           && palette.color(QPalette::HighlightedText) == SB::ink
           && palette.color(QPalette::Highlight) == SB::withOpacity(SB::teal, hoverTintOpacity);
}

} // namespace

class PageMenuTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void thePullDownsMenuTakesThePagesFaceAndColours();
    void aStyledFieldsContextMenuTakesThePagesFaceAndColours();
    void theRowUnderThePointerIsTintedAndItsTextStaysInk();
    void theMenuIsFramedByAHairline();
};

void PageMenuTest::initTestCase()
{
    SBFont::registerBundled();
}

void PageMenuTest::cleanup()
{
    // A test that fails half-way leaves its menu open, and activePopupWidget() would then hand
    // that menu to the next test.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

void PageMenuTest::thePullDownsMenuTakesThePagesFaceAndColours()
{
    PullDownButton button(u"Simulate a visitor"_s, nullptr);

    QVERIFY(button.menu());
    QVERIFY(carriesThePageLook(button.menu()));
    QCOMPARE(button.menu()->font().pointSizeF(), SBFont::text(13).pointSizeF());
}

void PageMenuTest::aStyledFieldsContextMenuTakesThePagesFaceAndColours()
{
    QWidget window;
    auto *field = new QLineEdit(u"corvane.local"_s, &window);
    PageMenu::styleContextMenus(field);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QPoint at = field->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
    QCoreApplication::sendEvent(field, &event);

    // Polled, as the menu need not be the active popup the moment sendEvent() returns.
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    const auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(!menu->actions().isEmpty());
    QVERIFY(carriesThePageLook(menu));
}

void PageMenuTest::theRowUnderThePointerIsTintedAndItsTextStaysInk()
{
    QMenu menu;
    PageMenu::style(&menu);
    QAction *first = menu.addAction(u"Visitor on the driveway"_s);
    menu.addAction(u"Visitor at the front door"_s);
    // The menu is never popped up, so it is sized by hand before the grab.
    menu.resize(menu.sizeHint());
    // Stands in for hovering, so the test needs no real pointer.
    menu.setActiveAction(first);

    const QImage image = menu.grab().toImage();
    const QRect row = menu.actionGeometry(first);
    // The tint is translucent, so the expected pixel is the tint laid over the page colour.
    const QColor tinted = Probe::over(SB::withOpacity(SB::teal, hoverTintOpacity), SB::page);
    // Inside the tinted row, left of where the label starts.
    QVERIFY(Probe::near(image.pixelColor(row.left() + 6, row.center().y()), tinted));
    const QList<QColor> inked = Probe::inked(image, row);
    // Antialiased edges mix ink with the tint, so only the darkest pixel is expected to come close
    // to pure ink.
    const QColor darkest =
        *std::min_element(inked.cbegin(), inked.cend(), [](const QColor &a, const QColor &b) {
            return a.lightness() < b.lightness();
        });
    QVERIFY(Probe::near(darkest, SB::ink, 12));
}

void PageMenuTest::theMenuIsFramedByAHairline()
{
    QMenu menu;
    PageMenu::style(&menu);
    menu.addAction(u"Visitor on the driveway"_s);
    menu.resize(menu.sizeHint());

    const QImage image = menu.grab().toImage();

    QVERIFY(Probe::near(image.pixelColor(0, image.height() / 2), SB::rule));
    QVERIFY(Probe::near(image.pixelColor(image.width() - 1, image.height() / 2), SB::rule));
    // The page colour already shows one pixel below the top edge, so the frame can be no thicker
    // than one pixel there.
    QVERIFY(Probe::near(image.pixelColor(image.width() / 2, 1), SB::page));
}

QTEST_MAIN(PageMenuTest)
#include "tst_pagemenu.moc"
