#pragma once

#include <QLayout>

// The geometry of a settings row: a label column of fixed width beside a column of stacked
// content items, the label moved down (or the content) so both share their first text baseline,
// and a hairline under everything.
class SBRowLayout : public QLayout {
    Q_OBJECT

public:
    SBRowLayout(QWidget *label, QWidget *hairline, QWidget *parent);
    ~SBRowLayout() override;

    // Adds a content item under the previous ones.
    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Placement {
        QRect label;
        QList<QPair<QLayoutItem *, QRect>> content;
        QRect hairline;
        int height = 0;
    };
    Placement place(int width) const;
    QList<QLayoutItem *> contentItems() const;

    // The label and the hairline come first; content items follow in the order added.
    QList<QLayoutItem *> m_items;
    QLayoutItem *m_label;
    QLayoutItem *m_hairline;
};
