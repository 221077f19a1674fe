/*
 * Lays out a wrapping label with room kept on the left and paints a bullet there, placed from the
 * label's first baseline so that it follows the text's font and position.
 */
#include "design/components/RuleLine.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/StyledText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>

//  ●  │ 8 │ Rule text on the baseline      the bullet's bottom 2 above the baseline
namespace {

constexpr qreal fontSize = 13;
constexpr qreal bulletSize = 5;
constexpr qreal bulletRaise = 2;
constexpr int spacing = SBMetrics::space8;

} // namespace

RuleLine::RuleLine(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(styledText(text, SBFont::text(fontSize), SB::body, this, Wrap::yes))
{
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(int(bulletSize) + spacing, 0, 0, 0);
    line->addWidget(m_text);
}

QString RuleLine::text() const
{
    return m_text->text();
}

int RuleLine::firstBaseline() const
{
    // The label reports its baseline from its own top, so its offset within this widget is added.
    return m_text->geometry().top() + Baseline::first(m_text);
}

void RuleLine::paintEvent(QPaintEvent *)
{
    const qreal bottom = firstBaseline() - bulletRaise;
    // visualRect() mirrors whole-pixel rectangles only, so the bullet is rounded outwards for it,
    // and just the resulting corner is used with the exact size below. With the baseline at 12 the
    // bullet spans 5 to 10.
    const QRectF bullet =
        QStyle::visualRect(layoutDirection(), rect(),
                           QRectF(0, bottom - bulletSize, bulletSize, bulletSize).toAlignedRect());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SB::teal);
    painter.drawEllipse(QRectF(bullet.topLeft(), QSizeF(bulletSize, bulletSize)));
}
