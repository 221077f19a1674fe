#pragma once

#include "design/components/ShownText.h"

#include <QToolButton>

// A pull-down menu in the pale panel look: its label and a small chevron on a rounded panel
// fill. A press opens the menu at once. The label keeps the desktop's default font; the menu
// itself is a page menu.
//
//   ╭ 12 │ Label │ 6 │ ⌄ │ 12 ╮  exactly 34 high
class PullDownButton : public QToolButton, public ShownText {
    Q_OBJECT

public:
    // Starts with an empty menu(); the caller adds the items.
    PullDownButton(const QString &text, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QList<Piece> shownTexts() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The label, or as much of it as fits ending in "…".
    QString fittedLabel() const;
};
