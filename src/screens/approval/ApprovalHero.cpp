#include "screens/approval/ApprovalHero.h"

#include "design/SB.h"
#include "design/SBMetrics.h"
#include "design/components/ArtImage.h"
#include "design/components/Overhang.h"
#include "design/components/Eyebrow.h"
#include "design/components/Headline.h"
#include "screens/approval/ApprovalTexts.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int padding = SBMetrics::space24;
constexpr int spacing = SBMetrics::space8;
constexpr qreal headlineSize = 26;
constexpr qreal shadeOpacity = 0.95;

const QString headlineLead = u"Someone you don't know is at the "_s;
const QString headlineTail = u"."_s;

// Darkens the lower half of the still so the white text over it stays readable.
class Shade : public QWidget {
public:
    explicit Shade(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QLinearGradient gradient(0, height() / 2.0, 0, height());
        gradient.setColorAt(0, SB::withOpacity(SB::navy, 0));
        gradient.setColorAt(1, SB::withOpacity(SB::navy, shadeOpacity));
        QPainter painter(this);
        painter.fillRect(rect(), gradient);
    }
};

} // namespace

ApprovalHero::ApprovalHero(qreal cornerRadius, QWidget *parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
    , m_still(new ArtImage(QString(), ArtImage::Mode::fill, this))
    , m_shade(new Shade(this))
    , m_eyebrow(new Eyebrow(QString(), Surface::dark, this))
    , m_headline(
          new Headline(headlineLead, u"grounds"_s, headlineTail, headlineSize, Surface::dark, this))
{
    setFixedHeight(heroHeight);
    m_still->setCornerRadius(cornerRadius);
    m_still->setAttribute(Qt::WA_TransparentForMouseEvents);
    Overhang::allow(m_still);
    m_eyebrow->setColor(SB::lilac);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);
    column->addStretch(1);
    column->addWidget(m_eyebrow);
    column->addWidget(m_headline);
}

void ApprovalHero::setState(const LiveState &state)
{
    const CameraInfo *camera = ApprovalTexts::camera(state);
    const QString snapshot = camera ? camera->snapshot : QString();
    // Asked only when the name changes: a missing picture is searched for on disk each time.
    if (snapshot != m_snapshot) {
        m_snapshot = snapshot;
        m_still->setName(snapshot);
    }
    m_eyebrow->setText(ApprovalTexts::eyebrow(state));
    m_headline->setParts(headlineLead, ApprovalTexts::place(state), headlineTail);
}

void ApprovalHero::resizeEvent(QResizeEvent *)
{
    // The still runs on under the hero's lower edge by one corner radius, so only its top
    // corners are rounded; the hero cuts off the rest.
    m_still->setGeometry(0, 0, width(), height() + qCeil(m_cornerRadius));
    m_shade->setGeometry(rect());
}
