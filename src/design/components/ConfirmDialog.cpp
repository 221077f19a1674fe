/*
 * Covers a whole window with a scrim and asks one question on a card in its centre. open() shows
 * it and takes the focus; the buttons, Escape and a press outside the card all end in answer(),
 * which emits a single signal and closes the dialog. Closing deletes it, so a dialog answers once
 * and is not opened again.
 */
#include "design/components/ConfirmDialog.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/accessibility/AccessibleRole.h"
#include "design/components/Headline.h"
#include "design/components/Paragraph.h"
#include "design/components/SBButton.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int cardWidth = 440;
constexpr qreal cardRadius = 14;
constexpr int padding = 28;
constexpr int titleGap = SBMetrics::space12;
constexpr int buttonsGap = SBMetrics::space24;
constexpr int buttonSpacing = SBMetrics::space12;
constexpr qreal titleSize = 22;
constexpr qreal messageSize = 14;
constexpr qreal messageLineSpacing = 3;
constexpr qreal scrimOpacity = 0.55;
constexpr qreal shadowOpacity = 0.35;
constexpr qreal shadowBlurRadius = 40;
constexpr QPoint shadowOffset{0, 18};

// The white card; the dialog paints its shadow and the scrim round it.
class Card : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(SB::white);
        painter.drawRoundedRect(QRectF(rect()), cardRadius, cardRadius);
    }
};

} // namespace

// The parent is the window that holds `over`, not `over` itself, so the scrim covers everything in
// it. `over` must not be null.
ConfirmDialog::ConfirmDialog(const Texts &texts, SBButtonStyle::Kind confirmKind, QWidget *over)
    : QWidget(over->window())
    , m_card(new Card(this))
    , m_cancel(new SBButton({SBButtonStyle::Kind::secondary, false}, texts.cancel, m_card))
    , m_confirm(new SBButton({confirmKind, false}, texts.confirm, m_card))
    , m_shadow({.color = SB::withOpacity(SB::navy, shadowOpacity),
                .cornerRadius = cardRadius,
                .blurRadius = shadowBlurRadius})
{
    // A reader meets it as a dialog named by its question and described by its sentence.
    AccessibleRole::set(this, QAccessible::Dialog);
    setAccessibleName(texts.title);
    setAccessibleDescription(texts.message);
    setAttribute(Qt::WA_DeleteOnClose);
    // Hidden explicitly, so that showing the parent window does not show the dialog before open().
    hide();

    m_card->setFixedWidth(cardWidth);
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    auto *title = new Headline(texts.title, QString(), QString(), titleSize, Surface::light, m_card);
    column->addWidget(title);
    column->addSpacing(titleGap);
    column->addWidget(new Paragraph(texts.message, SBFont::text(messageSize), SB::body,
                                    messageLineSpacing, m_card));
    column->addSpacing(buttonsGap);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(buttonSpacing);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card, 0, Qt::AlignCenter);

    connect(m_cancel, &SBButton::clicked, this, [this] { answer(false); });
    connect(m_confirm, &SBButton::clicked, this, [this] { answer(true); });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape counts only while the focus is on the dialog or inside it.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { answer(false); });
    // A child widget does not follow its parent's size by itself; eventFilter() watches for the
    // resize.
    parentWidget()->installEventFilter(this);
}

void ConfirmDialog::open()
{
    // Read before the focus moves to the cancel button below, or there would be nothing to give
    // back.
    m_focusBefore = QApplication::focusWidget();
    setGeometry(parentWidget()->rect());
    raise();
    show();
    // Comes after show(), since a hidden widget cannot take the focus at once.
    m_cancel->setFocus(Qt::OtherFocusReason);
}

void ConfirmDialog::answer(bool confirmed)
{
    // A second click or Escape, arriving while the first answer is being handled, emits nothing
    // more.
    if (m_answered)
        return;
    m_answered = true;
    // The focus goes back before the deed, which may put away what had it.
    if (m_focusBefore)
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    // Out of sight before the signal, so whatever the receiver opens is not under the scrim.
    hide();
    if (confirmed)
        Q_EMIT this->confirmed();
    else
        Q_EMIT cancelled();
    // Last, because WA_DeleteOnClose makes this the end of the dialog; Qt defers the deletion, so
    // the button's click can still return.
    close();
}

bool ConfirmDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The resize is only observed and still reaches the window.
    return QWidget::eventFilter(watched, event);
}

bool ConfirmDialog::focusNextPrevChild(bool)
{
    // Two buttons: Tab and Shift+Tab both go to the other one, never to the window under it.
    SBButton *other = m_cancel->hasFocus() ? m_confirm : m_cancel;
    other->setFocus(Qt::TabFocusReason);
    // True tells Qt that the focus has been moved, so it does not look for another widget.
    return true;
}

void ConfirmDialog::focusInEvent(QFocusEvent *)
{
    // Focus given to the dialog itself is passed on to a button.
    m_cancel->setFocus(Qt::OtherFocusReason);
}

void ConfirmDialog::mousePressEvent(QMouseEvent *event)
{
    // Card does not handle presses, so those on its bare surface arrive here too and must not
    // count as an answer.
    if (!m_card->geometry().contains(event->position().toPoint()))
        answer(false);
}

void ConfirmDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), SB::withOpacity(SB::navy, scrimOpacity));
    const qreal reach = m_shadow.reach();
    // The pixmap extends past the card by `reach` on each side. For a card at (280, 200) and a
    // reach of 40 it is drawn at (240, 178), the 18 being the downward offset.
    const QPointF at = QPointF(m_card->pos() + shadowOffset) - QPointF(reach, reach);
    painter.drawPixmap(at, m_shadow.pixmap(m_card->size(), devicePixelRatioF()));
}
