/*
 * Lays out the dot and the wrapping sentence, with the text taking the spare width. Caution has no
 * flag of its own: setLine puts it into the dot's colour and showsCaution reads it back from
 * there, so both must go by the same colour.
 */
#include "screens/overview/QuietStatusLine.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/Dot.h"
#include "design/components/StyledText.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr qreal dotSize = 6;
constexpr int spacing = SBMetrics::space6;
constexpr qreal textSize = 12.5;

} // namespace

QuietStatusLine::QuietStatusLine(QWidget *parent)
    : QWidget(parent)
    , m_dot(new Dot(dotSize, SB::teal, this))
    , m_text(styledText(QString(), SBFont::text(textSize), SB::body, this, Wrap::yes))
{
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    line->addWidget(m_dot, 0, Qt::AlignVCenter);
    line->addWidget(m_text, 1);
}

QString QuietStatusLine::text() const
{
    return m_text->text();
}

bool QuietStatusLine::showsCaution() const
{
    return m_dot->color() == SB::caution;
}

void QuietStatusLine::setLine(const QString &text, bool caution)
{
    setTextIfChanged(m_text, text);
    const QColor color = caution ? SB::caution : SB::teal;
    if (m_dot->color() != color)
        m_dot->setColor(color);
}
