/*
 * Asks a question over the window's content and reports the answer by signal. The constructor does
 * everything: it builds the card, covers the parent, shows the overlay and gives the cancel button
 * the focus, so there is no separate call to open it. Button clicks, Escape, Return and dismiss()
 * all end in answer(), which accepts the first answer, hides the overlay, emits one signal and
 * closes it for deletion. Event filters on the parent and the card keep the scrim's size and the
 * painted shadow in step with them.
 */
#include "design/components/ConfirmOverlay.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/accessibility/AccessibleRole.h"
#include "design/components/Headline.h"
#include "design/components/Paragraph.h"
#include "design/components/SBButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPainter>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr int padding = SBMetrics::space24;
constexpr int messageGap = SBMetrics::space16;
constexpr int buttonsGap = SBMetrics::space24;
constexpr int buttonSpacing = SBMetrics::space12;
constexpr qreal headlineSize = 22;
constexpr qreal messageSize = 14;
constexpr qreal messageLineSpacing = 3;
// The approval alert's scrim and shadow.
constexpr qreal scrimOpacity = 0.55;
constexpr qreal shadowOpacity = 0.35;
constexpr qreal shadowBlurRadius = 40;
constexpr QPoint shadowOffset{0, 18};

// What the question covers: the window's content, under a main window's menu bar, so the
// menus stay where they are.
QWidget *contentOf(QWidget *anywhere)
{
    QWidget *window = anywhere->window();
    // A main window without a central widget falls through to the window itself, so the overlay
    // has a parent either way.
    if (auto *main = qobject_cast<QMainWindow *>(window); main && main->centralWidget())
        return main->centralWidget();
    return window;
}

// Paints its own rounded background, leaving the corners unpainted so that the scrim and shadow
// drawn by the overlay show there.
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
        painter.drawRoundedRect(QRectF(rect()), ConfirmOverlay::cornerRadius,
                                ConfirmOverlay::cornerRadius);
    }
};

} // namespace

ConfirmOverlay::ConfirmOverlay(const Texts &texts, SBButtonStyle::Kind confirmKind,
                               QWidget *anywhere)
    : QWidget(contentOf(anywhere))
    , m_shadow({.color = SB::withOpacity(SB::navy, shadowOpacity),
                .cornerRadius = cornerRadius,
                .blurRadius = shadowBlurRadius})
{
    // The close() at the end of answer() therefore destroys the overlay; a caller that keeps a
    // pointer to it must expect it to go.
    setAttribute(Qt::WA_DeleteOnClose);
    m_card = new Card(this);
    m_card->setFixedWidth(cardWidth);
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    m_headline =
        new Headline(texts.lead, texts.emphasis, texts.tail, headlineSize, Surface::light, m_card);
    column->addWidget(m_headline);
    column->addSpacing(messageGap);
    m_message = new Paragraph(texts.message, SBFont::text(messageSize), SB::body,
                              messageLineSpacing, m_card);
    column->addWidget(m_message);
    column->addSpacing(buttonsGap);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(buttonSpacing);
    m_confirm = new SBButton({.kind = confirmKind, .wide = true}, texts.confirm, m_card);
    m_cancel =
        new SBButton({.kind = SBButtonStyle::Kind::secondary, .wide = true}, texts.cancel, m_card);
    // Equal stretch shares the row: 440 less 24 of padding on both sides and 12 between leaves
    // 380, so 190 for each button while their texts fit.
    buttons->addWidget(m_confirm, 1);
    buttons->addWidget(m_cancel, 1);
    column->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The alignment keeps the card at its own size; without it the layout would stretch the card's
    // height to fill the overlay.
    layout->addWidget(m_card, 0, Qt::AlignCenter);

    AccessibleRole::set(this, QAccessible::Dialog);
    setAccessibleName(m_headline->accessibleName());
    setAccessibleDescription(texts.message);

    connect(m_confirm, &SBButton::clicked, this, [this] { answer(true); });
    connect(m_cancel, &SBButton::clicked, this, [this] { answer(false); });
    m_card->installEventFilter(this);
    // No layout of the parent manages the overlay, so its resizes have to be watched to keep the
    // whole content covered.
    parentWidget()->installEventFilter(this);
    setGeometry(parentWidget()->rect());
    // The order matters: a child made after its parent is on screen stays hidden until shown, and
    // a hidden button cannot take the focus, so the focus is asked for last.
    show();
    raise();
    m_cancel->setFocus(Qt::OtherFocusReason);
}

QString ConfirmOverlay::message() const
{
    return m_message->text();
}

void ConfirmOverlay::dismiss()
{
    // Emits cancelled() as well, unless an answer was already given. A bare close() would emit
    // neither signal.
    answer(false);
}

void ConfirmOverlay::answer(bool confirm)
{
    // A second click, or a dismissal while the first answer is being carried out, is no answer.
    if (m_answered)
        return;
    m_answered = true;
    // Hidden before the signal, so that slots run with the question already off the screen; closed
    // only after it, since closing schedules the deletion.
    hide();
    if (confirm)
        Q_EMIT confirmed();
    else
        Q_EMIT cancelled();
    close();
}

bool ConfirmOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // The parent's rect() starts at 0,0, which is what a child's geometry is measured from; its
    // geometry() would add the parent's own offset.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The shadow lies outside the card, on this widget, so when the layout moves or resizes the
    // card the old shadow must be painted over here.
    if (watched == m_card && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        update();
    return QWidget::eventFilter(watched, event);
}

bool ConfirmOverlay::event(QEvent *event)
{
    // The keys that answer the question are its own while it has the focus: the approval
    // alert under it also listens for Escape, and would take it for "Ignore".
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool answers = key->modifiers() == Qt::NoModifier
                             && (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return
                                 || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space);
        if (answers) {
            // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press
            // instead of firing a shortcut. Space is claimed too, although keyPressEvent() leaves
            // it to the focused button.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void ConfirmOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Escape) {
            answer(false);
            return;
        }
        // Return answers with the button that has the focus, as a dialog's would.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Anything but the confirm button having the focus counts as cancel, so Return
            // straight after opening cancels.
            answer(focusWidget() == m_confirm);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool ConfirmOverlay::focusNextPrevChild(bool next)
{
    // Nothing under the scrim takes the focus while the question waits.
    const std::array<QWidget *, 2> chain{m_confirm, m_cancel};
    const auto current = std::find(chain.cbegin(), chain.cend(), focusWidget());
    // Used when neither button has the focus: Tab enters at the first button, Backtab at the last.
    std::size_t target = next ? 0 : chain.size() - 1;
    if (current != chain.cend()) {
        const auto at = static_cast<std::size_t>(current - chain.cbegin());
        // With two buttons, one step forward and one step back land on the same one: from cancel
        // at 1, (1 + 1) % 2 gives 0, confirm. A third button would need a real backward step.
        target = (at + 1) % chain.size();
    }
    chain[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Returning true tells Qt the move is done, so it does not look for another widget outside the
    // card.
    return true;
}

void ConfirmOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), SB::withOpacity(SB::navy, scrimOpacity));
    const qreal reach = m_shadow.reach();
    // The pixmap extends past the card by the reach on each side, so its corner starts that much
    // up and left of the offset card. With the card at 200,150 and a reach of 40 it is drawn at
    // 160,128. The card is a child, so it paints over the shadow's middle.
    const QPointF at = QPointF(m_card->pos() + shadowOffset) - QPointF(reach, reach);
    painter.drawPixmap(at, m_shadow.pixmap(m_card->size(), devicePixelRatioF()));
}
