#pragma once

#include "design/components/Baseline.h"
#include "design/components/SBButtonStyle.h"
#include "design/components/ShownText.h"

#include <QAbstractButton>
#include <QFont>

// A push button in the app's look (SBButtonStyle). The whole rounded rectangle takes clicks;
// it fades to 75 % while pressed and is dimmed while disabled; keyboard focus shows a ring.
// Its size comes from its label alone, so it never changes on press, focus or enabling.
class SBButton : public QAbstractButton, public FirstBaseline, public ShownText {
    Q_OBJECT

public:
    SBButton(SBButtonStyle style, const QString &text, QWidget *parent);

    SBButtonStyle buttonStyle() const { return m_style; }
    void setButtonStyle(SBButtonStyle style);
    // A symbol (Icons' names, e.g. "paperplane.fill") before the label, in the label's colour.
    void setSymbol(const QString &symbol);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int firstBaseline() const override;
    QList<Piece> shownTexts() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintButton(QPainter &painter, const SBButtonStyle::Colors &colors, bool focusRing);
    qreal symbolWidth() const;
    // The label, or as much of it as fits ending in "…".
    QString fittedLabel() const;

    const QFont m_font;
    SBButtonStyle m_style;
    QString m_symbol;
};
