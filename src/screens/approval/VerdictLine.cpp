/*
 * Shows a launch verdict as a coloured dot beside one line of text. setVerdict() takes both from
 * the same verdict, the colour by way of colorOf(), so the dot and the words change together.
 */
#include "screens/approval/VerdictLine.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/OneLineText.h"
#include "design/components/StatusDot.h"

#include <QHBoxLayout>

namespace {

constexpr int dotGap = SBMetrics::space6;
constexpr qreal textSize = 13;

} // namespace

// Until the first setVerdict() the line shows the text of a default-made LaunchVerdict beside the
// ready colour.
VerdictLine::VerdictLine(QWidget *parent)
    : QWidget(parent)
    , m_dot(new StatusDot(colorOf(LaunchVerdict::Level::ready), this))
    , m_text(new OneLineText(LaunchVerdict().text(), SBFont::text(textSize, SBFont::Weight::medium),
                             SB::ink, OneLineText::Digits::proportional, this))
    , m_color(colorOf(LaunchVerdict::Level::ready))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(dotGap);
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    row->addWidget(m_text, 1, Qt::AlignVCenter);
}

void VerdictLine::setVerdict(const LaunchVerdict &verdict)
{
    // Kept here as well as handed to the dot, so color() answers without asking the child widget.
    m_color = colorOf(verdict.level());
    m_dot->setColor(m_color);
    m_text->setText(verdict.text());
}

QString VerdictLine::text() const
{
    return m_text->text();
}

QColor VerdictLine::colorOf(LaunchVerdict::Level level)
{
    switch (level) {
    case LaunchVerdict::Level::ready: return SB::teal;
    case LaunchVerdict::Level::caution: return SB::caution;
    case LaunchVerdict::Level::noGo: return SB::alert;
    }
    // Reached only when the level matches none of the cases above, so that the function returns a
    // colour on every path.
    return SB::teal;
}
