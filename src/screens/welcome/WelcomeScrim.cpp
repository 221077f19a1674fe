#include "screens/welcome/WelcomeScrim.h"

#include "design/SB.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr qreal leadingOpacity = 0.92;
constexpr qreal middleOpacity = 0.55;

} // namespace

WelcomeScrim::WelcomeScrim(QWidget *parent)
    : QWidget(parent)
{
    // Only a shade: clicks go to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WelcomeScrim::paintEvent(QPaintEvent *)
{
    const QRectF box = rect();
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    QLinearGradient shade(mirrored ? box.right() : box.left(), box.center().y(),
                          mirrored ? box.left() : box.right(), box.center().y());
    shade.setColorAt(0, SB::withOpacity(SB::navy, leadingOpacity));
    shade.setColorAt(0.5, SB::withOpacity(SB::navy, middleOpacity));
    // Navy at no opacity, not transparent white, so the fade does not pale on its way out.
    shade.setColorAt(1, SB::withOpacity(SB::navy, 0));
    QPainter painter(this);
    painter.fillRect(rect(), shade);
}
