/*
 * Keeps a short column of rows in step with the history while reusing its widgets. The list layout
 * holds a top hairline, then a row and a hairline for each record, then the sentence for an empty
 * history. m_rows and m_rules run in parallel: the same index in both is one pair, so they must
 * grow and shrink together. Clicks leave as signals, and the owner decides where they lead.
 */
#include "screens/overview/RecentActivity.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/Eyebrow.h"
#include "design/components/Hairline.h"
#include "design/components/StyledText.h"
#include "design/components/TextButton.h"
#include "screens/common/ActivityRow.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int spacing = SBMetrics::space12;
constexpr int emptyPaddingY = SBMetrics::space16;
constexpr int linkPaddingTop = SBMetrics::space8;
constexpr qreal emptySize = 13;
constexpr qreal linkSize = 13;

} // namespace

RecentActivity::RecentActivity(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(new Eyebrow(u"Recent activity"_s, Surface::light, this));

    m_list = new QVBoxLayout;
    m_list->setSpacing(0);
    // Stays at index 0; setHistory counts its insert positions from it.
    m_list->addWidget(new Hairline(Surface::light, this));
    m_empty =
        styledText(u"Nothing yet. When a camera spots someone you don't know, it appears here."_s,
                   SBFont::text(emptySize), SB::muted, this, Wrap::yes);
    m_empty->setContentsMargins(0, emptyPaddingY, 0, emptyPaddingY);
    m_list->addWidget(m_empty);
    column->addLayout(m_list);

    column->addSpacing(linkPaddingTop);
    m_all = new TextButton(u"All activity \u2192"_s,
                           SBFont::text(linkSize, SBFont::Weight::semibold), SB::blue, this);
    column->addWidget(m_all, 0, Qt::AlignLeft);
    connect(m_all, &TextButton::clicked, this, &RecentActivity::allActivityClicked);
}

bool RecentActivity::showsEmptySentence() const
{
    // Asks for the hidden flag, not for visibility, so the answer holds even while the whole
    // column is off screen.
    return !m_empty->isHidden();
}

void RecentActivity::setHistory(const QList<MissionRecord> &history)
{
    const qsizetype count = qMin(history.size(), shownRecords);
    for (qsizetype i = 0; i < count; ++i) {
        if (i < m_rows.size()) {
            // An existing row takes the new record in place and keeps its position, hairline and
            // connection.
            m_rows[i]->setRecord(history[i]);
            continue;
        }
        auto *row = new ActivityRow(history[i], this);
        auto *rule = new Hairline(Surface::light, this);
        // After the top hairline and the rows (each with its hairline) before it.
        const int at = 1 + 2 * static_cast<int>(i);
        // For i = 2 the row goes in at 5 and its hairline at 6, which pushes the empty sentence
        // further down.
        m_list->insertWidget(at, row);
        m_list->insertWidget(at + 1, rule);
        // The id is read from the row at the click, because a reused row may by then hold another
        // record than the one it was made with.
        connect(row, &ActivityRow::clicked, this,
                [this, row] { Q_EMIT recordClicked(row->record().id); });
        m_rows.append(row);
        m_rules.append(rule);
    }
    // Surplus pairs go from the end: from five records to three, the last two rows and their
    // hairlines are dropped.
    while (m_rows.size() > count) {
        // Later, not now: the row going may be the one whose click led here.
        for (QWidget *going : {static_cast<QWidget *>(m_rows.takeLast()),
                               static_cast<QWidget *>(m_rules.takeLast())}) {
            // Hidden at once, so it takes no space in the layout while it waits to be deleted.
            going->hide();
            going->deleteLater();
        }
    }
    m_empty->setHidden(count > 0);
    // Rows come after the link in the order they were made; Tab goes as the page reads.
    QWidget *previous = nullptr;
    // Links each row to the next, and below the last row to the link: with three rows, 1 to 2, 2
    // to 3, 3 to the link. Without rows nothing is linked.
    for (ActivityRow *row : std::as_const(m_rows)) {
        if (previous)
            QWidget::setTabOrder(previous, row);
        previous = row;
    }
    if (previous)
        QWidget::setTabOrder(previous, m_all);
}
