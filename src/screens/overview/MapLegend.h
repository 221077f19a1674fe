#pragma once

#include "design/components/ShownText.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QWidget>

// The key under the overview's map: a short coloured bar for each thing the map draws (drone,
// visitor, camera view, the boundary buffer) and its name. Entries that do not fit on the line
// go on to the next, 6 below; no entry is cut.
//
//   ▬ 6 Drone  24  ▬ 6 Visitor  24  ▬ 6 Camera view  24  ▬ 6 5 m buffer inside your boundary
class MapLegend : public QWidget, public ShownText {
    Q_OBJECT

public:
    explicit MapLegend(QWidget *parent);

    // The buffer entry reads "{buffer} m buffer inside your boundary".
    void setBoundaryBuffer(double metres);

    QStringList texts() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QList<Piece> shownTexts() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Entry {
        QColor color;
        QString text;
    };
    struct Placed {
        qreal top;      // of the entry's line
        QPointF swatch; // top left of the bar, on the line's middle
        QPointF text;   // start of the text's baseline
        QString shown;
    };
    // Where each entry goes at `width`, and what of its text fits there: all of it unless one
    // entry alone is wider than the line.
    QList<Placed> placed(qreal width) const;
    qreal entryWidth(const Entry &entry) const;
    qreal lineHeight() const;

    const QFont m_font;
    QList<Entry> m_entries;
};
