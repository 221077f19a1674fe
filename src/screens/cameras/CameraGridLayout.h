#pragma once

#include <QLayout>
#include <QList>

// The cameras' grid: as many columns as fit at 300 or more each, sharing the width equally,
// 24 between columns and 32 between rows, items in reading order. Each row is as tall as its
// tallest item at the column width, so a card that wraps its text pushes the next row down.
class CameraGridLayout : public QLayout {
    Q_OBJECT

public:
    static constexpr int minimumColumnWidth = 300;
    static constexpr int columnSpacing = 24;
    static constexpr int rowSpacing = 32;

    explicit CameraGridLayout(QWidget *parent);
    ~CameraGridLayout() override;

    // How many columns `width` holds; never fewer than one.
    static int columnCount(int width);

    void addItem(QLayoutItem *item) override;
    // Moves the item of `widget` to `index` (reading order).
    void moveWidget(QWidget *widget, int index);
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    // Lays the items out in `rect` (placing them when `place`), returns the height used.
    int arrange(const QRect &rect, bool place) const;

    QList<QLayoutItem *> m_items;
};
