#pragma once

#include "design/components/Surface.h"

#include <QWidget>

class SBRowLayout;

// A settings or detail row: an upper-case label in a fixed column, the caller's content items
// stacked beside it at the leading edge, and a hairline under the row. The label sits on the
// first text baseline of the first content item.
class SBRow : public QWidget {
    Q_OBJECT

public:
    SBRow(const QString &label, Surface surface, QWidget *parent);

    // Takes `widget` into the row under the items added before it. Items that can grow
    // sideways (or wrap) take the content column's width; fixed ones keep their own. Hidden
    // items take no room.
    void addContent(QWidget *widget);

private:
    SBRowLayout *const m_layout;
};
