#pragma once

#include <QProxyStyle>
#include <QStyleFactory>

// The Fusion style of a desktop that has animations turned off.
class StillStyle : public QProxyStyle {
public:
    StillStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion")))
    {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Widget_Animation_Duration)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
