/*
 * Fills four figures from the live state, the limits and the launch verdict. The drone's detail
 * has two sources, the battery and signal line from setState and the verdict from setReadiness;
 * both are kept as members and showDroneDetail picks between them, so those two calls may come in
 * either order. showNothingKnown bypasses that choice and writes the detail directly. setStale
 * changes the look of the figures and leaves their text alone.
 */
#include "screens/overview/StatusStrip.h"

#include "design/SB.h"
#include "design/SBMetrics.h"
#include "design/components/ArtImage.h"
#include "design/components/Dimming.h"
#include "design/components/Hairline.h"
#include "model/WholeNumber.h"
#include "screens/overview/OverviewTexts.h"
#include "screens/overview/StatusFigure.h"
#include "screens/overview/StatusStripLayout.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int paddingY = SBMetrics::space16;
constexpr int droneWidth = 92;
constexpr int droneHeight = 64;
constexpr int dividerHeight = 44;

// A thin upright rule between two figures, in the middle of the room the layout gives it.
class Divider : public QWidget {
public:
    explicit Divider(QWidget *parent)
        : QWidget(parent)
    {}

    QSize sizeHint() const override { return {SBMetrics::lineWidth, dividerHeight}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The widget can be wider than the rule, so the rule is centred: a rule of 1 in a width of
        // 49 starts at x = 24.
        painter.fillRect(QRect((width() - SBMetrics::lineWidth) / 2, 0, SBMetrics::lineWidth,
                               height()),
                         SB::rule);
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

    // Made without a parent, because addLayout below hands it to the column.
    auto *row = new StatusStripLayout(nullptr);
    row->setContentsMargins(0, paddingY, 0, paddingY);
    auto *drone = new ArtImage(u"drone-render"_s, ArtImage::Mode::fit, this);
    drone->setFixedSize(droneWidth, droneHeight);
    row->setPicture(drone);

    // The order must match the Figure enum, whose values index m_figures. Four labels need three
    // dividers, and each is made just ahead of the figure it precedes: the one before Cameras, at
    // i = 1, is dividers[0].
    const std::array labels{u"Drone"_s, u"Cameras"_s, u"Wind"_s, u"Approval"_s};
    std::array<QWidget *, StatusStripLayout::figureCount> figures{};
    std::array<QWidget *, StatusStripLayout::figureCount - 1> dividers{};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i > 0)
            dividers[i - 1] = new Divider(this);
        m_figures[i] = new StatusFigure(labels[i], this);
        figures[i] = m_figures[i];
    }
    row->setFigures(figures, dividers);
    // The details of the cameras and of the approval do not depend on the state, so they are set
    // once here and the other methods leave them alone.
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

void StatusStrip::setState(const LiveState &state, const SafetySettings &settings)
{
    using namespace OverviewTexts;
    m_figures[static_cast<std::size_t>(Figure::drone)]->setValue(droneValue(state));
    // The line is stored, not shown directly, so that a new state cannot push aside the reason why
    // the drone is not ready.
    m_droneLine = droneLine(state);
    showDroneDetail();
    m_figures[static_cast<std::size_t>(Figure::cameras)]->setValue(camerasValue(state));
    StatusFigure *wind = m_figures[static_cast<std::size_t>(Figure::wind)];
    wind->setValue(windValue(state));
    wind->setDetail(windLine(state, settings));
    m_figures[static_cast<std::size_t>(Figure::approval)]->setValue(approvalValue(settings));
}

void StatusStrip::showNothingKnown(const SafetySettings &settings)
{
    const QString unknown = noNumber.toString();
    for (const Figure figure : {Figure::drone, Figure::cameras, Figure::wind})
        at(figure)->setValue(unknown);
    at(Figure::drone)->setDetail(unknown);
    at(Figure::wind)->setDetail(unknown);
    at(Figure::approval)->setValue(OverviewTexts::approvalValue(settings));
}

void StatusStrip::setStale(bool stale)
{
    // Dimming stays until this is called with false; setState does not lift it.
    for (const Figure figure : {Figure::drone, Figure::cameras, Figure::wind})
        Dimming::setDimmed(at(figure), stale);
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
