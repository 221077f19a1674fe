/*
 * Assembles a page out of nested layouts: titles beside an optional trailing widget, the content
 * under them, all in one column of limited width. The constructor builds everything once, and the
 * column then goes either into a scroll area with an overlay bar or straight into the page. The
 * setters only pass new text to the title widgets made there, so the structure stays as first
 * built.
 */
#include "design/components/Page.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/Eyebrow.h"
#include "design/components/Headline.h"
#include "design/components/OverlayScrollBar.h"
#include "design/components/Paragraph.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int sidePadding = 40;
constexpr int topPadding = SBMetrics::space48;
constexpr int bottomPadding = SBMetrics::space32;
constexpr int columnMaxWidth = 1400;
constexpr int headerGap = SBMetrics::space24;
constexpr int headerSpacing = SBMetrics::space12;
constexpr int trailingGap = SBMetrics::space24;
constexpr qreal headlineSize = 32;
constexpr qreal ledeSize = 14.5;
constexpr qreal ledeLineSpacing = 3;
constexpr int ledeMaxWidth = 640;

} // namespace

Page::Page(const Texts &texts, Scroll scroll, QWidget *trailing, QWidget *content, QWidget *parent)
    : QWidget(parent)
{
    // Has no parent yet; it gets one when a layout below takes it in. The maximum width includes
    // the side padding, so the content gets at most 1400 - 2 * 40 = 1320.
    auto *column = new QWidget;
    column->setMaximumWidth(columnMaxWidth);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(sidePadding, topPadding, sidePadding, bottomPadding);
    columnLayout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setSpacing(0);
    // The column's own spacing is 0, so the gap above the content is this bottom margin.
    header->setContentsMargins(0, 0, 0, headerGap);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(headerSpacing);
    m_eyebrow = new Eyebrow(texts.eyebrow, Surface::light, column);
    m_headline =
        new Headline(texts.lead, texts.emphasis, texts.tail, headlineSize, Surface::light, column);
    titles->addWidget(m_eyebrow);
    titles->addWidget(m_headline);
    // Without a lede m_lede stays null, and setLede() then does nothing: a page built without one
    // cannot gain it later.
    if (texts.lede) {
        m_lede =
            new Paragraph(*texts.lede, SBFont::text(ledeSize), SB::body, ledeLineSpacing, column);
        m_lede->setMaximumTextWidth(ledeMaxWidth);
        titles->addWidget(m_lede);
    }
    header->addLayout(titles, 1);
    // Added with or without a trailing widget, so the titles always stop 24 short of the header's
    // end.
    header->addSpacing(trailingGap);
    if (trailing)
        header->addWidget(trailing, 0, Qt::AlignBottom);
    columnLayout->addLayout(header);
    columnLayout->addWidget(content, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (scroll == Scroll::yes) {
        auto *area = new QScrollArea(this);
        area->setFrameShape(QFrame::NoFrame);
        // The pane is no stop of its own: Tab goes to the controls in it, and it scrolls to them.
        area->setFocusPolicy(Qt::NoFocus);
        // Lets the holder follow the viewport's width, so the column narrows with the pane.
        area->setWidgetResizable(true);
        OverlayScrollBar::install(area);
        auto *holder = new QWidget;
        auto *holderLayout = new QHBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        holderLayout->addWidget(column, 1);
        // Takes the width the column cannot use and keeps it at the leading edge: in a pane 1600
        // wide the column gets 1400 and 200 stay empty after it.
        holderLayout->addStretch(0);
        area->setWidget(holder);
        outer->addWidget(area);
    } else {
        auto *holderLayout = new QHBoxLayout;
        holderLayout->setContentsMargins(0, 0, 0, 0);
        holderLayout->addWidget(column, 1);
        holderLayout->addStretch(0);
        outer->addLayout(holderLayout);
    }
}

void Page::setEyebrow(const QString &text)
{
    m_eyebrow->setText(text);
}

void Page::setHeadline(const QString &lead, const QString &emphasis, const QString &tail)
{
    m_headline->setParts(lead, emphasis, tail);
}

void Page::setLede(const QString &text)
{
    if (m_lede)
        m_lede->setText(text);
}
