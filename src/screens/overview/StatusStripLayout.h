#pragma once

#include <QLayout>

#include <array>

// How the status strip lays out its picture, its four figures and the dividers between them.
//
// In one row the figures share the width evenly, each with its content at its leading edge,
// the dividers 24 clear of them on either side:
//
//   [picture] 12 FIGURE 24 │ 24 FIGURE 24 │ 24 FIGURE 24 │ 24 FIGURE
//
// Where an even share is too narrow for the widest figure, each takes its own width and shares
// out the rest; then the dividers close in, down to 12 on either side. Where even that is too
// narrow the figures go two to a row, the picture beside both rows:
//
//   [picture] 12 FIGURE 24 │ 24 FIGURE
//                16
//                FIGURE 24 │ 24 FIGURE
class StatusStripLayout : public QLayout {
    Q_OBJECT

public:
    static constexpr int figureCount = 4;

    explicit StatusStripLayout(QWidget *parent);
    ~StatusStripLayout() override;

    void setPicture(QWidget *picture);
    // The figures in order, and the dividers that go between them (one fewer).
    void setFigures(const std::array<QWidget *, figureCount> &figures,
                    const std::array<QWidget *, figureCount - 1> &dividers);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Row {
        int first; // index of its first figure
        int count;
    };
    int pictureRoom() const;
    int naturalWidth(int first, int count, int dividerPadding) const;
    int rowHeight(const Row &row) const;
    // The rows' height (or the picture's) at a width inside the margins.
    int contentHeight(int width) const;
    // The rows at `width` and the dividers' padding in them.
    QList<Row> rowsAt(int width, int *dividerPadding) const;
    void placeRow(const Row &row, const QRect &area, int dividerPadding);

    QLayoutItem *m_picture = nullptr;
    std::array<QLayoutItem *, figureCount> m_figures{};
    std::array<QLayoutItem *, figureCount - 1> m_dividers{};
};
