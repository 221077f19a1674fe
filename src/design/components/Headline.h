#pragma once

#include "design/components/Baseline.h"
#include "design/components/Surface.h"

#include <QFont>
#include <QTextLayout>
#include <QWidget>

// A large heading set as one wrapping run of three pieces; the middle words are painted with
// the surface's gradient. It is always as tall as its text needs at the width it is given
// (height for width), so it is never cut off.
class Headline : public QWidget, public FirstBaseline {
    Q_OBJECT

public:
    // The pieces are joined as given; callers put any spaces inside them. `size` is in points.
    Headline(const QString &lead, const QString &emphasis, const QString &tail, qreal size,
             Surface surface, QWidget *parent);

    void setParts(const QString &lead, const QString &emphasis, const QString &tail);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    int firstBaseline() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void textChanged();
    QTextLayout::FormatRange emphasisRange() const;
    // Lays the run out at `width` with the emphasis gradient spanning the emphasised glyphs;
    // returns the height of the text.
    qreal layOut(QTextLayout &layout, qreal width) const;

    const QFont m_font;
    const Surface m_surface;
    QString m_lead;
    QString m_emphasis;
    QString m_tail;
    qreal m_naturalWidth = 0;
    qreal m_widestWord = 0;
    mutable int m_heightForWidthKey = -1;
    mutable int m_heightForWidthValue = 0;
    QTextLayout m_painted;
    int m_paintedWidth = -1;
};
