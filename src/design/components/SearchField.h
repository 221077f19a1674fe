#pragma once

#include <QLineEdit>

// A text field for finding things on a page: a magnifying glass, then the text, on a white
// rounded field with a hairline border that the focus ring takes the place of while the field
// has the focus. Escape empties it; a button at its end does too.
//
//   ╭ 12 │ ⌕ 13 │ 8 │ text … │ clear ╮  34 high, radius 6
class SearchField : public QLineEdit {
    Q_OBJECT

public:
    SearchField(const QString &placeholder, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
