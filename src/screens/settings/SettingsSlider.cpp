/*
 * Joins a title, an integer slider and a value label into one line whose value is held by its
 * owner. A move of the slider is only reported, as valueEdited; the label changes when the owner
 * answers with showValue(). That call sets label and knob together with the slider's signals
 * blocked, so showing a value does not come back as an edit.
 */
#include "screens/settings/SettingsSlider.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/OneLineText.h"
#include "design/components/StyledText.h"
#include "model/WholeNumber.h"
#include "screens/settings/ControlStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

//  Title (220)  │ 16 │ ━━━━━━●──── (260) │ 16 │ 15 m (70)
//
// On a narrow page the slider gives up width, down to 160, before anything else does.
namespace {

constexpr qreal fontSize = 13;
constexpr int titleWidth = 220;
constexpr int sliderWidth = 260;
constexpr int narrowestSlider = 160;
constexpr int valueWidth = 70;
constexpr int spacing = SBMetrics::space16;
constexpr int pageStep = 5;

} // namespace

SettingsSlider::SettingsSlider(const QString &title, SliderRange range, const QString &unit,
                               QWidget *parent)
    : QWidget(parent)
    , m_range(range)
    , m_unit(unit)
    , m_title(styledText(title, SBFont::text(fontSize), SB::ink, this))
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_value(new OneLineText(QString(), SBFont::text(fontSize, SBFont::Weight::semibold), SB::ink,
                              OneLineText::Digits::tabular, this))
{
    m_title->setFixedWidth(titleWidth);
    ControlStyle::apply(m_slider);
    m_slider->setRange(range.minimum, range.maximum);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(pageStep);
    m_slider->setMinimumWidth(narrowestSlider);
    m_slider->setMaximumWidth(sliderWidth);
    m_slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_slider->setFocusPolicy(Qt::StrongFocus);
    m_slider->setAccessibleName(title);
    m_value->setFixedWidth(valueWidth);

    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    line->addWidget(m_title);
    line->addWidget(m_slider, 1);
    line->addWidget(m_value);
    line->addStretch();

    // valueChanged also fires when code calls setValue(), which is why showValue() blocks it.
    connect(m_slider, &QSlider::valueChanged, this,
            [this](int value) { Q_EMIT valueEdited(double(value)); });
    showValue(range.minimum);
}

QString SettingsSlider::title() const
{
    return m_title->text();
}

QString SettingsSlider::valueText() const
{
    return m_value->text();
}

void SettingsSlider::showValue(double value)
{
    m_value->setText(truncatedText(value) + u' ' + m_unit);
    // A value that yields no whole number puts the knob at the minimum.
    const qint64 whole = truncated(value).value_or(m_range.minimum);
    const QSignalBlocker quiet(m_slider);
    // Only the knob is clamped: with a range of 10 to 60, a value of 75.5 puts it at 60 while the
    // label still shows the 75. Clamping before the cast also keeps a huge value from overflowing
    // int.
    m_slider->setValue(int(std::clamp<qint64>(whole, m_range.minimum, m_range.maximum)));
}
