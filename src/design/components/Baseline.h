#pragma once

class QWidget;

// A widget that knows where its first line of text sits. Rows that line their label up with
// their content on the first text baseline ask for it; Qt's layouts have no such alignment.
class FirstBaseline {
public:
    // Distance from the widget's top to the baseline of its first line, at its hinted height.
    virtual int firstBaseline() const = 0;

protected:
    ~FirstBaseline() = default;
};

namespace Baseline {

// The first text baseline of `widget`, measured from its top, or -1 when it shows no text whose
// position can be worked out: the components, labels, buttons and box layouts of those.
int first(const QWidget *widget);

} // namespace Baseline
