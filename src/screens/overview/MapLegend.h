#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QWidget>

// The key under the overview's map: a short coloured bar for each thing the map draws (drone,
// visitor, camera view, the boundary buffer) and its name.
//
//   ▬ 6 Drone  24  ▬ 6 Visitor  24  ▬ 6 Camera view  24  ▬ 6 5 m buffer inside your boundary
class MapLegend : public QWidget {
    Q_OBJECT

public:
    explicit MapLegend(QWidget *parent);

    // The buffer entry reads "{buffer} m buffer inside your boundary".
    void setBoundaryBuffer(double metres);

    QStringList texts() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Entry {
        QColor color;
        QString text;
    };

    const QFont m_font;
    QList<Entry> m_entries;
};
