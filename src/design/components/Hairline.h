#pragma once

#include "design/components/Surface.h"

#include <QWidget>

// A one-point separator that stretches to the width it is given.
class Hairline : public QWidget {
    Q_OBJECT

public:
    Hairline(Surface surface, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const Surface m_surface;
};
