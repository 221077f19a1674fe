#pragma once

#include <QProxyStyle>

// The design's look for the standard form controls of the settings page, over Fusion: radio
// buttons and the slider in the teal accent with a white knob, text fields with a rounded
// border, and the app's focus ring on each of them. Everything else is Fusion's.
class ControlStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Gives `control` the look. One instance serves every control; the application owns it,
    // so it outlives every widget that uses it.
    static void apply(QWidget *control);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl subControl, const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;

private:
    ControlStyle();

    void drawRadio(const QStyleOption *option, QPainter *painter) const;
    void drawField(const QStyleOption *option, QPainter *painter) const;
    void drawFocusRect(const QStyleOption *option, QPainter *painter) const;
    void drawSlider(const QStyleOptionComplex *option, QPainter *painter,
                    const QWidget *widget) const;
};
