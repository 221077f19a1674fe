#pragma once

#include "design/components/Baseline.h"
#include "design/components/CapsText.h"
#include "design/components/ShownText.h"
#include "design/components/Surface.h"

#include <QWidget>

// The small upper-case, letter-spaced label that names figures and settings rows. One line;
// squeezed below its width it ends in "…".
class Label2 : public QWidget, public FirstBaseline, public ShownText {
    Q_OBJECT

public:
    Label2(const QString &text, Surface surface, QWidget *parent);

    // As given; it is shown in upper case.
    QString text() const { return m_text.text(); }
    void setText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int firstBaseline() const override;
    QList<Piece> shownTexts() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const Surface m_surface;
    CapsText m_text;
};
