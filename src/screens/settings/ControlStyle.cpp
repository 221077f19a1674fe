/*
 * Draws radio buttons, text fields, focus rectangles and horizontal sliders in the app's look and
 * leaves the rest to Fusion. The draw functions derive opacity and fill from the option's state
 * through lookOf(). For sliders, subControlRect() is the one source of geometry: drawSlider()
 * paints from it and QSlider uses it for the mouse, so the knob is grabbed where it is seen.
 * Vertical sliders are drawn and measured by Fusion, though the sizes in pixelMetric() apply to
 * them too. Controls get the style through apply(), which shares one instance.
 */
#include "screens/settings/ControlStyle.h"

#include "design/SB.h"
#include "design/SBMetrics.h"
#include "design/components/FocusRing.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Radio button: a 16-point circle; checked, a teal disc with a white centre.
constexpr int radioSize = 16;
constexpr qreal radioCentre = 6;
constexpr qreal radioBorderOpacity = 0.5;

// Text field: a rounded rectangle, 1 point border; while focused, the focus ring instead.

//  ( 3 )( knob 18 )( 3 )   the handle box, 24 square: room for the focus ring
//  ═══════════════●───────────────   track 4 high, teal up to the knob
constexpr int handleBox = 24;
constexpr qreal knobSize = 18;
constexpr qreal trackHeight = 4;
constexpr qreal knobShadowOffset = 0.75;
constexpr qreal knobShadowOpacity = 0.14;

enum class Look { normal, pressed, disabled };

// Disabled wins over pressed, whatever the caller passes.
Look lookOf(const QStyleOption *option, bool pressed)
{
    if (!(option->state & QStyle::State_Enabled))
        return Look::disabled;
    return pressed ? Look::pressed : Look::normal;
}

qreal opacityFor(Look look)
{
    switch (look) {
    case Look::normal: return 1;
    case Look::pressed: return SBMetrics::pressedOpacity;
    case Look::disabled: return SBMetrics::disabledOpacity;
    }
    return 1;
}

// Works in fractions so that nothing is rounded off centre: a side of 18 in a box of 24 at the
// origin starts at 3, 3.
QRectF centredSquare(const QRectF &box, qreal side)
{
    return {box.center().x() - side / 2, box.center().y() - side / 2, side, side};
}

// Null for a vertical slider and for an option of another type, so one test tells the callers
// whether to handle it or pass it on.
const QStyleOptionSlider *horizontalSlider(const QStyleOption *option)
{
    const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
    return slider && slider->orientation == Qt::Horizontal ? slider : nullptr;
}

} // namespace

// QProxyStyle takes ownership of the Fusion style. Naming it keeps the base the same on every
// platform.
ControlStyle::ControlStyle()
    : QProxyStyle(QStyleFactory::create(u"Fusion"_s))
{}

// QWidget::setStyle() does not take ownership, so the application object becomes the style's
// parent and deletes it. The QPointer then turns null, and a later call would make a new instance
// instead of using a dangling one.
void ControlStyle::apply(QWidget *control)
{
    static QPointer<ControlStyle> shared;
    if (!shared) {
        shared = new ControlStyle;
        shared->setParent(QCoreApplication::instance());
    }
    control->setStyle(shared);
}

void ControlStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    switch (element) {
    case PE_IndicatorRadioButton: drawRadio(option, painter); return;
    case PE_PanelLineEdit: drawField(option, painter); return;
    case PE_FrameFocusRect: drawFocusRect(option, painter); return;
    default: QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void ControlStyle::drawRadio(const QStyleOption *option, QPainter *painter) const
{
    const Look look = lookOf(option, option->state & State_Sunken);
    const bool checked = option->state & State_On;
    // Half a point in on each side, the 1-point outline falls on whole pixels and its outer edge
    // fills the 16 exactly.
    const QRectF circle =
        centredSquare(QRectF(option->rect), radioSize).adjusted(0.5, 0.5, -0.5, -0.5);

    // The painter belongs to the caller; without save and restore, the opacity, pen and brush set
    // here would carry over into what is drawn next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(opacityFor(look));
    if (checked) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(SB::teal);
        painter->drawEllipse(circle);
        painter->setBrush(SB::white);
        painter->drawEllipse(centredSquare(circle, radioCentre));
    } else {
        painter->setPen(QPen(SB::withOpacity(SB::muted, radioBorderOpacity), 1));
        painter->setBrush(look == Look::pressed ? SB::panel : SB::white);
        painter->drawEllipse(circle);
    }
    painter->restore();
}

void ControlStyle::drawFocusRect(const QStyleOption *option, QPainter *painter) const
{
    // Round the radio buttons' labels: the app's ring rather than Fusion's faint one, and like
    // it only while the keyboard moves the focus.
    if (!(option->state & State_KeyboardFocusChange))
        return;
    FocusRing::paintAround(*painter, QRectF(option->rect), SBMetrics::radiusSmall);
}

void ControlStyle::drawField(const QStyleOption *option, QPainter *painter) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    // QLineEdit reports a line width of 0 when its frame is turned off. Such a field gets its
    // background and neither border nor focus ring.
    const bool framed = frame && frame->lineWidth > 0;
    const bool focused = option->state & State_HasFocus;
    const Look look = lookOf(option, false);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!framed) {
        painter->fillRect(option->rect, option->palette.base());
        painter->restore();
        return;
    }
    const qreal border = focused ? FocusRing::width : SBMetrics::borderWidth;
    // A stroke straddles its path, so the path moves in by half the border: for a border of 2 it
    // lies 1 inside and the stroke covers 0 to 2, with nothing cut off at the widget's edge.
    const QRectF box =
        QRectF(option->rect).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter->setOpacity(opacityFor(look));
    painter->setPen(QPen(focused ? FocusRing::color : SB::rule, border));
    painter->setBrush(option->palette.base());
    painter->drawRoundedRect(box, SBMetrics::controlRadius, SBMetrics::controlRadius);
    painter->restore();
}

void ControlStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                      QPainter *painter, const QWidget *widget) const
{
    if (control == CC_Slider && horizontalSlider(option)) {
        drawSlider(option, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// Expects a horizontal slider, which drawComplexControl() has checked; the cast result is used
// without another test.
void ControlStyle::drawSlider(const QStyleOptionComplex *option, QPainter *painter,
                              const QWidget *widget) const
{
    const QStyleOptionSlider *slider = horizontalSlider(option);
    // Both conditions are needed: QSlider also names the handle as active while the mouse merely
    // hovers over it, and it is sunken when another part is pressed.
    const bool dragging =
        (slider->state & State_Sunken) && (slider->activeSubControls & SC_SliderHandle);
    const Look look = lookOf(slider, dragging);
    const QRectF groove = subControlRect(CC_Slider, slider, SC_SliderGroove, widget);
    const QRectF handle = subControlRect(CC_Slider, slider, SC_SliderHandle, widget);

    // The track stops half a handle box short of each end, so the knob's centre can reach both
    // ends of it. In a slider 200 wide it runs from 12 to 188.
    const QRectF track(groove.left() + handleBox / 2.0, groove.center().y() - trackHeight / 2,
                       groove.width() - handleBox, trackHeight);
    // The filled part runs from the minimum's end, which is the right in a mirrored slider.
    QRectF filled = track;
    // Halfway along that slider the knob's centre is at 100: the filled part is 12 to 100, or 100
    // to 188 when the minimum is on the right.
    if (slider->upsideDown)
        filled.setLeft(handle.center().x());
    else
        filled.setRight(handle.center().x());

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Only the disabled look fades the whole slider. A pressed one shows in the knob's fill, as
    // fading it would let the track shine through the knob.
    if (look == Look::disabled)
        painter->setOpacity(SBMetrics::disabledOpacity);
    painter->setPen(Qt::NoPen);
    painter->setBrush(SB::rule2);
    painter->drawRoundedRect(track, trackHeight / 2, trackHeight / 2);
    painter->setBrush(SB::teal);
    painter->drawRoundedRect(filled, trackHeight / 2, trackHeight / 2);

    const QRectF knob = centredSquare(handle, knobSize);
    // The ring appears while the keyboard moves the focus, not after a click. Moved out by half
    // its width, its inner edge meets the knob's edge, and the handle box leaves 3 points around
    // the knob for it.
    if ((slider->state & State_HasFocus) && (slider->state & State_KeyboardFocusChange)) {
        painter->setPen(QPen(FocusRing::color, FocusRing::width));
        painter->setBrush(Qt::NoBrush);
        const qreal out = FocusRing::width / 2;
        painter->drawEllipse(knob.adjusted(-out, -out, out, out));
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(SB::withOpacity(SB::navy, knobShadowOpacity));
    // Drawn before the knob, which covers all but a thin edge of the shadow at the bottom.
    painter->drawEllipse(knob.translated(0, knobShadowOffset));
    painter->setPen(QPen(SB::rule, 1));
    painter->setBrush(look == Look::pressed ? SB::panel : SB::white);
    painter->drawEllipse(knob.adjusted(0.5, 0.5, -0.5, -0.5));
    painter->restore();
}

QRect ControlStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                   SubControl subControl, const QWidget *widget) const
{
    const QStyleOptionSlider *slider = control == CC_Slider ? horizontalSlider(option) : nullptr;
    if (!slider)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    // The groove is the whole box, and the handle's left edge travels over its width less 24: 0 to
    // 176 in a slider 200 wide, so the middle of a 0 to 100 range gives 88. QSlider derives the
    // same span from these two rectangles when it turns a mouse position into a value, so a change
    // to one must keep them matched.
    const QRect &box = slider->rect;
    switch (subControl) {
    case SC_SliderGroove: return box;
    case SC_SliderHandle: {
        // Placed from the minimum's end as QSlider reads clicks and drags: no mirroring here,
        // `upsideDown` already says which end that is.
        const int offset =
            sliderPositionFromValue(slider->minimum, slider->maximum, slider->sliderPosition,
                                    box.width() - handleBox, slider->upsideDown);
        return {box.x() + offset, box.y() + (box.height() - handleBox) / 2, handleBox, handleBox};
    }
    default: return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
}

// Gives layouts and Qt's own calculations the sizes that are drawn here. A slider thinner than the
// handle box would cut into the focus ring.
int ControlStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                              const QWidget *widget) const
{
    switch (metric) {
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight: return radioSize;
    case PM_SliderThickness:
    case PM_SliderControlThickness:
    case PM_SliderLength: return handleBox;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int ControlStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    // A click on the track moves the knob there, as desktop sliders do, rather than a page.
    if (hint == SH_Slider_AbsoluteSetButtons)
        return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
