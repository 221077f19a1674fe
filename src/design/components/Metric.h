#pragma once

#include "design/components/Baseline.h"
#include "design/components/ShownText.h"
#include "design/components/Surface.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QWidget>

#include <optional>

class Label2;

// A labelled figure: a Label2 above a large value with monospaced digits (so changing numbers
// do not jitter) and an optional unit on the value's baseline. It takes the width it is given
// and keeps its content at the leading edge.
class Metric : public QWidget, public FirstBaseline, public ShownText {
    Q_OBJECT

public:
    Metric(const QString &label, const QString &value, const QString &unit, Surface surface,
           QWidget *parent);

    QString value() const { return m_value; }
    void setValue(const QString &value);
    // Empty: no unit and no gap after the value.
    void setUnit(const QString &unit);
    // Colours the value only, never the unit. Empty: the surface's title colour.
    void setTint(std::optional<QColor> tint);
    // A screen reader hears the figure change at most this often (0: on every change); what it
    // reads is the figure as it was then, until the next change after the interval.
    void setReaderIntervalMs(int intervalMs);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int firstBaseline() const override;
    // The value and its unit are drawn whole or cut off at the widget's edge.
    QList<Piece> shownTexts() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct ValueLine {
        qreal valueWidth;
        qreal unitX;
        qreal width;
        qreal ascent;
        qreal height;
    };
    ValueLine measureValueLine() const;
    // Re-measures after a text change; the layout hears of it only when the size moved.
    void textChanged(QSize hintBefore);
    // Repaints the figure and its unit, below the label.
    void updateFigure();
    void updateAccessibleName();

    Label2 *const m_label;
    const QFont m_valueFont;
    const QFont m_unitFont;
    const Surface m_surface;
    QString m_value;
    QString m_unit;
    std::optional<QColor> m_tint;
    // Measured once per text: layouts ask for the size hint many times, and a figure that
    // changes every tick is drawn as often.
    ValueLine m_line{};
    int m_readerIntervalMs = 0;
    QElapsedTimer m_readerClock;
    QString m_readerValue;
};
