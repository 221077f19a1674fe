/*
 * Lays out two wrapping texts in a column beside a switch, leaving all sizing to the nested
 * layouts.
 */
#include "screens/cameras/CameraToggleRow.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/StyledText.h"
#include "design/components/ToggleSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int paddingY = SBMetrics::space12;
constexpr int lineSpacing = SBMetrics::space2;
constexpr qreal titleSize = 13;
constexpr qreal detailSize = 11.5;

} // namespace

CameraToggleRow::CameraToggleRow(const QString &title, const QString &detail, QWidget *parent)
    : QWidget(parent)
    , m_toggle(new ToggleSwitch(title, this))
{
    auto *row = new QHBoxLayout(this);
    // No side margins, so the texts and the switch reach the row's edges.
    row->setContentsMargins(0, paddingY, 0, paddingY);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(lineSpacing);
    texts->addWidget(styledText(title, SBFont::text(titleSize, SBFont::Weight::medium), SB::ink,
                                this, Wrap::yes));
    texts->addWidget(styledText(detail, SBFont::text(detailSize), SB::muted, this, Wrap::yes));
    // The stretch of 1 against the switch's 0 hands spare width to the texts.
    row->addLayout(texts, 1);
    // The alignment also keeps the switch from being stretched to the row's height.
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);
}
