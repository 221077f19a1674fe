/*
 * Checks how SBRow sets a label column beside stacked content, on a page 600 points wide that is
 * built afresh for each test. A test first gives the page layout a stretch, then adds a row, fills
 * it and calls settle() before it reads any geometry. Expected positions are written as sums of
 * paddings, gaps and item sizes. Baselines and cut-off text don't show in the geometry, so those
 * tests look for painted pixels in a grab.
 */
#include "Probe.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/components/Hairline.h"
#include "design/components/Label2.h"
#include "design/components/SBRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Content of a known size, so that the expected row heights can be written as plain sums.
QWidget *fixedBox(int width, int height)
{
    auto *box = new QWidget;
    box->setFixedSize(width, height);
    return box;
}

QLabel *text(const QString &words, qreal size)
{
    auto *label = new QLabel(words);
    label->setFont(SBFont::text(size));
    return label;
}

// The lowest row in `area` with a pixel darker than the white page: for text without
// descenders, its baseline.
int inkBottom(const QImage &image, const QRect &area)
{
    // Going from the bottom up lets the first hit end the search. The threshold passes over the
    // faint pixels at the edges of letters, and -1 tells the caller that no ink was found.
    for (int y = area.bottom(); y >= area.top(); --y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 160)
                return y;
        }
    }
    return -1;
}

} // namespace

class RowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void theLabelColumnIs150WideAndTheContentStarts24AfterIt();
    void theRowIsPaddedFourteenAndClosedByAHairline();
    void contentItemsStackEightApartAtTheLeadingEdge();
    void hiddenItemsTakeNoRoom();
    void theLabelSitsOnTheFirstBaselineOfTheContent_data();
    void theLabelSitsOnTheFirstBaselineOfTheContent();
    void wrappingContentGrowsTheRowAsItNarrows();
    void aLongLabelIsCutAtTheColumnEdge();

private:
    SBRow *addRow(const QString &label);
    // Shows the page so that every nested layout has run.
    void settle();

    // Owns the widget tree of one test. m_layout belongs to this page, so it is valid only from
    // init() to cleanup().
    std::unique_ptr<QWidget> m_page;
    QVBoxLayout *m_layout = nullptr;
};

void RowTest::initTestCase()
{
    SBFont::registerBundled();
}

void RowTest::init()
{
    m_page = std::make_unique<QWidget>();
    Probe::fill(m_page.get(), SB::page);
    m_layout = new QVBoxLayout(m_page.get());
    // Without margins or spacing a row spans the full 600 points and its height is its own.
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_page->resize(600, 400);
}

void RowTest::cleanup()
{
    m_page.reset();
}

SBRow *RowTest::addRow(const QString &label)
{
    auto *row = new SBRow(label, Surface::light, m_page.get());
    // Goes in just above the last item, which has to be the stretch the test added beforehand.
    // With only the stretch there, count() is 1 and the row lands at index 0. The stretch takes up
    // the spare height, so the row isn't pulled taller than it needs to be.
    m_layout->insertWidget(m_layout->count() - 1, row);
    return row;
}

void RowTest::settle()
{
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void RowTest::theLabelColumnIs150WideAndTheContentStarts24AfterIt()
{
    m_layout->addStretch();
    SBRow *row = addRow(u"Seen by"_s);
    QLabel *content = text(u"Front door camera"_s, 14);
    row->addContent(content);
    settle();
    const auto *label = row->findChild<Label2 *>();
    QVERIFY(label);
    QCOMPARE(label->x(), 0);
    QCOMPARE(label->width(), 150);
    // The label's 150 plus the gap of 24 make 174; the content gets the remaining 426.
    QCOMPARE(content->x(), 174);
    QCOMPARE(content->width(), 600 - 174);
    QCOMPARE(row->width(), 600);
}

void RowTest::theRowIsPaddedFourteenAndClosedByAHairline()
{
    m_layout->addStretch();
    SBRow *row = addRow(u"Flight"_s);
    QWidget *content = fixedBox(80, 40);
    row->addContent(content);
    settle();
    QCOMPARE(content->y(), 14);
    // Padding, box, padding and the hairline come to 69.
    QCOMPARE(row->height(), 14 + 40 + 14 + 1);
    const auto *hairline = row->findChild<Hairline *>();
    QVERIFY(hairline);
    // The line takes the row's last pixel, y = 68, and runs under the label column too.
    QCOMPARE(hairline->geometry(), QRect(0, row->height() - 1, 600, 1));
}

void RowTest::contentItemsStackEightApartAtTheLeadingEdge()
{
    m_layout->addStretch();
    SBRow *row = addRow(u"Alerts"_s);
    QWidget *first = fixedBox(80, 20);
    QLabel *second = text(u"Alert on this computer"_s, 13);
    QWidget *third = fixedBox(60, 10);
    row->addContent(first);
    row->addContent(second);
    row->addContent(third);
    settle();
    QCOMPARE(first->geometry(), QRect(174, 14, 80, 20));
    // The second item starts at 14 + 20 + 8 = 42 and, having no fixed width, fills the column.
    // QRect::bottom() is the last row inside the rectangle, so the sums below add 1 before the
    // next gap.
    QCOMPARE(second->geometry(), QRect(174, 14 + 20 + 8, 600 - 174, second->sizeHint().height()));
    QCOMPARE(third->geometry(), QRect(174, second->geometry().bottom() + 1 + 8, 60, 10));
    QCOMPARE(row->height(), third->geometry().bottom() + 1 + 14 + 1);
}

void RowTest::hiddenItemsTakeNoRoom()
{
    m_layout->addStretch();
    SBRow *row = addRow(u"Connection"_s);
    row->addContent(fixedBox(80, 40));
    QWidget *linkedOnly = fixedBox(80, 30);
    row->addContent(linkedOnly);
    settle();
    // Both items and the gap between them give 107.
    QCOMPARE(row->height(), 14 + 40 + 8 + 30 + 14 + 1);
    linkedOnly->hide();
    // The gap of 8 has to go along with the hidden item, which leaves 69. Polled, because hiding a
    // widget only posts a layout request that the event loop must deliver.
    QTRY_COMPARE(row->height(), 14 + 40 + 14 + 1);
}

void RowTest::theLabelSitsOnTheFirstBaselineOfTheContent_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("larger text") << u"text 14"_s;
    QTest::newRow("smaller text than the label") << u"text 8"_s;
    QTest::newRow("radio button") << u"radio"_s;
    QTest::newRow("slider line") << u"slider"_s;
}

// Finds each baseline as the lowest inked pixel row in a grab of the page. That works because none
// of the sample texts has a descender, so new samples must not have one either.
void RowTest::theLabelSitsOnTheFirstBaselineOfTheContent()
{
    QFETCH(QString, kind);
    m_layout->addStretch();
    SBRow *row = addRow(u"Who"_s);
    QWidget *content = nullptr;
    QWidget *words = nullptr; // the part of the content whose text is measured
    if (kind == u"text 14") {
        content = words = text(u"Unknown at the front door"_s, 14);
    } else if (kind == u"text 8") {
        content = words = text(u"Unknown at the front door"_s, 8);
    } else if (kind == u"radio") {
        auto *radio = new QRadioButton(u"Demo mode"_s);
        radio->setFont(SBFont::text(13));
        content = words = radio;
    } else {
        // The remaining kind is a title centred beside a slider 30 high, so its text sits lower
        // than it would in a line of its own.
        content = new QWidget;
        auto *line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(16);
        QLabel *title = text(u"Never below"_s, 13);
        title->setFixedWidth(120);
        auto *slider = new QSlider(Qt::Horizontal);
        slider->setFixedSize(160, 30);
        line->addWidget(title, 0, Qt::AlignVCenter);
        line->addWidget(slider, 0, Qt::AlignVCenter);
        words = title;
    }
    row->addContent(content);
    settle();

    const QImage page = m_page->grab().toImage();
    const auto *label = row->findChild<Label2 *>();
    // Measured in page coordinates, like the grab. The words may be nested inside the content, so
    // their own position would not do.
    QRect textArea(words->mapTo(m_page.get(), QPoint(0, 0)), words->size());
    if (kind == u"radio")
        textArea.setLeft(textArea.left() + 24); // past the indicator
    const int labelBaseline =
        inkBottom(page, QRect(label->mapTo(m_page.get(), QPoint(0, 0)), label->size()));
    const int contentBaseline = inkBottom(page, textArea);
    // An area without ink gives -1, and two of those would pass the comparison below as equal.
    QVERIFY(labelBaseline > 0 && contentBaseline > 0);
    // Ink lands on whole pixels and the faces differ in size, so one pixel of difference is let
    // through.
    QVERIFY2(qAbs(labelBaseline - contentBaseline) <= 1,
             qPrintable(u"label %1, content %2"_s.arg(labelBaseline).arg(contentBaseline)));
    // Lining up the baselines may push one side down, but the higher of the two must still start
    // at the padding of 14.
    QVERIFY(qMin(label->geometry().top(), content->geometry().top()) == 14);
}

void RowTest::wrappingContentGrowsTheRowAsItNarrows()
{
    m_layout->addStretch();
    SBRow *row = addRow(u"Log"_s);
    QLabel *words = text(u"The boundary itself comes from corvane's config (your site plan). In "
                         "demo mode it's the hedge line on the map."_s,
                         12);
    words->setWordWrap(true);
    row->addContent(words);
    QVERIFY(row->hasHeightForWidth());
    QVERIFY(row->heightForWidth(400) > row->heightForWidth(1400));
    // Resized before it is shown, so that settle() lays the row out at the narrow width.
    m_page->resize(400, 600);
    settle();
    QCOMPARE(row->height(), row->heightForWidth(400));
    // The words get 400 - 174 = 226 points of width; padding and hairline add 29 to their height.
    QCOMPARE(row->height(), 14 + words->heightForWidth(400 - 174) + 14 + 1);
}

void RowTest::aLongLabelIsCutAtTheColumnEdge()
{
    m_layout->addStretch();
    SBRow *row = addRow(u"A label much too long for its column"_s);
    row->addContent(fixedBox(80, 20));
    settle();
    const auto *label = row->findChild<Label2 *>();
    QCOMPARE(label->width(), 150);
    const QRect painted = Probe::painted(Probe::grab(row->findChild<Label2 *>()));
    // An empty rectangle would meet the bound as well, so the label must also have painted
    // something.
    QVERIFY(!painted.isEmpty() && painted.right() < 150);
}

QTEST_MAIN(RowTest)
#include "tst_row.moc"
