#pragma once

#include "design/SBMetrics.h"
#include "design/components/ShownText.h"
#include "model/Section.h"

#include <QAbstractButton>

#include <array>
#include <optional>

class AppStore;
class StatusDot;

// One row of the sidebar's navigation: the section's symbol and title; a light background
// while hovered or selected, the gradient marker at the leading edge when selected, and for
// the live row a pulsing dot while the drone is in the air. The whole row is the click target.
class SidebarItem : public QAbstractButton, public ShownText {
    Q_OBJECT

public:
    // As tall as a button, so a row lines up with the controls of a page beside it.
    static constexpr int rowHeight = SBMetrics::controlHeight;
    // The selection marker sits 1 point outside the row: the widget reaches this much further
    // left than the row it draws, so the marker is not clipped.
    static constexpr int leadingGutter = 2;

    SidebarItem(AppStore &store, Section section, QWidget *parent);

    Section section() const { return m_section; }
    bool isSelected() const;

    QSize sizeHint() const override;
    QList<Piece> shownTexts() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showSelection();
    void updateLiveDot();
    // The title's advance in the selected or the plain weight, measured once.
    qreal titleWidth(bool selected) const;
    // Where the title is drawn; the text is clipped to it.
    QRectF titleRect() const;

    AppStore &m_store;
    const Section m_section;
    StatusDot *m_liveDot = nullptr;
    bool m_hover = false;
    // The focus ring shows for keyboard focus only, not when the window hands focus over.
    bool m_focusVisible = false;
    mutable std::array<std::optional<qreal>, 2> m_titleWidths;
};
