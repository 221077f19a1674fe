/*
 * Stacks a caption, a value and a detail line, and joins them into one accessible name. The two
 * text widgets hold the current strings themselves; the getters and the name read them back from
 * there, so no second copy can fall out of step.
 */
#include "screens/overview/StatusFigure.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/accessibility/AccessibleRole.h"
#include "design/components/Label2.h"
#include "design/components/OneLineText.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int spacing = SBMetrics::space4;
constexpr qreal valueSize = 19;
constexpr qreal detailSize = 12;

} // namespace

StatusFigure::StatusFigure(const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_value(new OneLineText(QString(), SBFont::display(valueSize, SBFont::Weight::medium),
                              SB::ink, OneLineText::Digits::tabular, this))
    , m_detail(new OneLineText(QString(), SBFont::text(detailSize), SB::muted,
                               OneLineText::Digits::proportional, this))
{
    // Lets the figure widen to the share of the strip that it is given.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(new Label2(label, Surface::light, this));
    column->addWidget(m_value);
    column->addWidget(m_detail);
    AccessibleRole::set(this, QAccessible::StaticText);
    // Gives the figure a name from the start, with the caption but no value yet.
    updateAccessibleName();
}

void StatusFigure::updateAccessibleName()
{
    // Read as one line with its caption first, the way the eye takes it in.
    QString name = m_label + u": "_s + m_value->text();
    // Without a detail the name ends after the value, as in "Wind: 12 km/h", with no trailing
    // comma.
    if (!m_detail->text().isEmpty())
        name += u", "_s + m_detail->text();
    // The setters run on each state update, mostly with the same text; an equal name is not
    // announced again.
    if (name != accessibleName())
        setAccessibleName(name);
}

QString StatusFigure::value() const
{
    return m_value->text();
}

QString StatusFigure::detail() const
{
    return m_detail->text();
}

void StatusFigure::setValue(const QString &value)
{
    // The text must be set first, since the name is built from what the widget holds.
    m_value->setText(value);
    updateAccessibleName();
}

void StatusFigure::setDetail(const QString &detail)
{
    m_detail->setText(detail);
    updateAccessibleName();
}
