#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

// Text on the report's page: one face and colour, set from the left and wrapped at a width.
// Drawn as text, so the PDF keeps it searchable.
struct ReportText {
    QFont font;
    QColor color;

    qreal height(qreal width, const QString &text) const;
    // Of one line, not wrapped.
    qreal width(const QString &text) const;
    // Returns the height drawn.
    qreal draw(QPainter &painter, QPointF topLeft, qreal width, const QString &text) const;
    // One line ending at `right`, not wrapped.
    void drawRightAligned(QPainter &painter, QPointF topRight, const QString &text) const;
    void drawCentred(QPainter &painter, QPointF topCentre, const QString &text) const;
};
