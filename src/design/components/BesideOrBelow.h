#pragma once

#include <QLayout>

// Two things in a row where the row has room for both, else one under the other: a heading
// and its controls, a map and the picture beside it. Nothing is squeezed to keep them side by
// side: the trailing one keeps its own size and goes below once the lead would get less than it
// needs, which is its single-line width (a heading wrapped onto two lines counts as squeezed)
// or, when given, a width of its own.
//
//   beside:  [lead ─────────────────] spacing [trailing]   trailing at the top or the bottom
//   below:   [lead ─────────────────────────────────────]
//            belowSpacing
//            [trailing]                                     at the leading edge
class BesideOrBelow : public QLayout {
    Q_OBJECT

public:
    explicit BesideOrBelow(QWidget *parent = nullptr);
    ~BesideOrBelow() override;

    // The two items, in this order; the layout takes them.
    void setLead(QWidget *lead);
    void setLead(QLayout *lead);
    void setTrailing(QWidget *trailing);

    void setSpacings(int beside, int below);
    // Where the trailing item sits in the row while it is beside the lead.
    void setBesideAlignment(Qt::Alignment alignment);
    // The lead needs this much width beside the trailing item, rather than its size hint's.
    void setLeadWidthBeside(int width);

    // At this width the two sit in one row.
    bool isBeside(int width) const;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    bool trailingShown() const;
    int leadWidthBeside() const;
    int heightOf(const QLayoutItem *item, int width) const;
    int trailingWidth(int width) const;

    QLayoutItem *m_lead = nullptr;
    QLayoutItem *m_trailing = nullptr;
    int m_besideSpacing = 0;
    int m_belowSpacing = 0;
    Qt::Alignment m_besideAlignment = Qt::AlignTop;
    int m_leadWidthBeside = -1;
};
