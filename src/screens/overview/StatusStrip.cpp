#include "screens/overview/StatusStrip.h"

#include "design/SB.h"
#include "design/SBMetrics.h"
#include "design/components/ArtImage.h"
#include "design/components/Hairline.h"
#include "screens/overview/OverviewTexts.h"
#include "screens/overview/StatusFigure.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int paddingY = SBMetrics::space16;
constexpr int droneWidth = 92;
constexpr int droneHeight = 64;
constexpr int droneGap = SBMetrics::space12;
constexpr int dividerPadding = SBMetrics::space24;
constexpr int dividerHeight = 44;

// A thin upright rule between two figures, with its padding on either side.
class Divider : public QWidget {
public:
    explicit Divider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(2 * dividerPadding + SBMetrics::lineWidth, dividerHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(dividerPadding, 0, SBMetrics::lineWidth, height()), SB::rule);
    }
};

} // namespace

StatusStrip::StatusStrip(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new Hairline(Surface::light, this));

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, paddingY, 0, paddingY);
    row->setSpacing(0);
    auto *drone = new ArtImage(u"drone-render"_s, ArtImage::Mode::fit, this);
    drone->setFixedSize(droneWidth, droneHeight);
    row->addWidget(drone, 0, Qt::AlignVCenter);
    row->addSpacing(droneGap);

    const std::array labels{u"Drone"_s, u"Cameras"_s, u"Wind"_s, u"Approval"_s};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i > 0)
            row->addWidget(new Divider(this), 0, Qt::AlignVCenter);
        m_figures[i] = new StatusFigure(labels[i], this);
        row->addWidget(m_figures[i], 1, Qt::AlignVCenter);
    }
    m_figures[static_cast<std::size_t>(Figure::cameras)]->setDetail(
        u"Unknown faces trigger an alert"_s);
    m_figures[static_cast<std::size_t>(Figure::approval)]->setDetail(
        u"Every launch needs your yes"_s);
    column->addLayout(row);
    column->addWidget(new Hairline(Surface::light, this));
}

const StatusFigure *StatusStrip::figure(Figure which) const
{
    return m_figures[static_cast<std::size_t>(which)];
}

void StatusStrip::setState(const LiveState &state, const Settings &settings)
{
    using namespace OverviewTexts;
    m_figures[static_cast<std::size_t>(Figure::drone)]->setValue(droneValue(state));
    m_droneLine = droneLine(state);
    showDroneDetail();
    m_figures[static_cast<std::size_t>(Figure::cameras)]->setValue(camerasValue(state));
    StatusFigure *wind = m_figures[static_cast<std::size_t>(Figure::wind)];
    wind->setValue(windValue(state));
    wind->setDetail(windLine(state, settings));
    m_figures[static_cast<std::size_t>(Figure::approval)]->setValue(approvalValue(settings));
}

void StatusStrip::setReadiness(const LaunchVerdict &readiness)
{
    m_readiness = readiness;
    showDroneDetail();
}

void StatusStrip::showDroneDetail()
{
    const bool ready = m_readiness.level() == LaunchVerdict::Level::ready;
    m_figures[static_cast<std::size_t>(Figure::drone)]->setDetail(ready ? m_droneLine
                                                                        : m_readiness.text());
}
