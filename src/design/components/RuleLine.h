#pragma once

#include "design/components/Baseline.h"

#include <QWidget>

class QLabel;

// One of the safety rules: a small teal bullet sitting just above the first line's baseline,
// then the rule's text, which wraps when the page is narrow.
class RuleLine : public QWidget, public FirstBaseline {
    Q_OBJECT

public:
    RuleLine(const QString &text, QWidget *parent);

    QString text() const;
    int firstBaseline() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *const m_text;
};
