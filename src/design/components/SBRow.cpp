/*
 * Puts a label, a hairline and the caller's widgets into one SBRowLayout, which does all the
 * placing.
 */
#include "design/components/SBRow.h"

#include "design/components/Hairline.h"
#include "design/components/Label2.h"
#include "design/components/SBRowLayout.h"

SBRow::SBRow(const QString &label, Surface surface, QWidget *parent)
    : QWidget(parent)
    , m_layout(new SBRowLayout(new Label2(label, surface, this), new Hairline(surface, this), this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SBRow::addContent(QWidget *widget)
{
    // addWidget() makes the widget a child of this row and passes it on to SBRowLayout::addItem().
    m_layout->addWidget(widget);
}
