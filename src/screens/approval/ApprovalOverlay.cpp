/*
 * Connects the store to the card in both directions. Each change of state or limits runs refresh,
 * which reads the store and pushes the result into the card and the accessible texts; the answers
 * go back as approve or ignore commands. The overlay also keeps the keyboard focus on the two
 * buttons and paints the scrim and the card's shadow behind the card.
 */
#include "screens/approval/ApprovalOverlay.h"

#include "design/SB.h"
#include "design/accessibility/AccessibleRole.h"
#include "design/components/Headline.h"
#include "design/components/Paragraph.h"
#include "design/components/SBButton.h"
#include "screens/approval/ApprovalCard.h"
#include "screens/approval/ApprovalHero.h"
#include "store/AppStore.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

constexpr qreal scrimOpacity = 0.55;
constexpr qreal shadowOpacity = 0.35;
constexpr qreal shadowBlurRadius = 40;
constexpr QPoint shadowOffset{0, 18};

} // namespace

ApprovalOverlay::ApprovalOverlay(AppStore &store, QWidget *parent, Clock clock)
    : QWidget(parent)
    , m_store(store)
    , m_shadow({.color = SB::withOpacity(SB::navy, shadowOpacity),
                .cornerRadius = ApprovalCard::cornerRadius,
                .blurRadius = shadowBlurRadius})
{
    // The fallback clock holds a reference to the store, as the overlay itself does, so the store
    // must outlive both.
    m_card = new ApprovalCard(
        clock ? std::move(clock) : Clock([&store] { return store.stateClock(); }), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card, 0, Qt::AlignCenter);
    // The layout moves the card whenever the window changes size, and the shadow painted here has
    // to follow it.
    m_card->installEventFilter(this);
    // Announced as an alert named by its headline and described by what a launch would do; the
    // focus goes to the answer it asks for.
    AccessibleRole::set(this, QAccessible::AlertMessage);

    // The command is the same whatever the verdict; a no-go changes the button's label, not what
    // it sends.
    connect(m_card->launchButton(), &SBButton::clicked, this,
            [this] { m_store.send(Command::approve); });
    connect(m_card->ignoreButton(), &SBButton::clicked, this,
            [this] { m_store.send(Command::ignore); });
    // Only while the overlay is on screen: a hidden widget's shortcuts do not fire.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { m_store.send(Command::ignore); });

    connect(&m_store, &AppStore::stateChanged, this, &ApprovalOverlay::refresh);
    connect(&m_store, &AppStore::limitsChanged, this, &ApprovalOverlay::refresh);
    // The signals report only later changes, so the card is filled once by hand.
    refresh();
}

// The card is updated first, because the accessible name and description are then read back from
// its headline and explanation. Each is set only when its wording differs, so a change that leaves
// the text alone does not touch it.
void ApprovalOverlay::refresh()
{
    m_card->setState(m_store.state(), m_store.limitsInForce());
    const LaunchVerdict verdict = m_store.launchVerdict();
    m_card->setVerdict(verdict);
    const QString name = m_card->hero()->headline()->accessibleName();
    if (name != accessibleName())
        setAccessibleName(name);
    // The verdict is read with the alert, so a reader hears a no-go before the launch.
    const QString description = m_card->explanation()->text() + u' ' + verdict.text() + u'.';
    if (description != accessibleDescription())
        setAccessibleDescription(description);
}

// Only watches: the event still reaches the card, and the overlay repaints so no shadow is left at
// the old place.
bool ApprovalOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_card && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        update();
    return QWidget::eventFilter(watched, event);
}

void ApprovalOverlay::focusInEvent(QFocusEvent *event)
{
    // The reason is passed on so the button can tell a Tab from a click or a window activation.
    m_card->launchButton()->setFocus(event->reason());
}

bool ApprovalOverlay::focusNextPrevChild(bool next)
{
    // The page under the scrim must not take the focus while the alert waits for an answer.
    const std::array<QWidget *, 2> chain{m_card->launchButton(), m_card->ignoreButton()};
    const auto current = std::find(chain.cbegin(), chain.cend(), focusWidget());
    // With the focus on neither button, Tab starts at the first and Shift+Tab at the last.
    std::size_t target = next ? 0 : chain.size() - 1;
    if (current != chain.cend()) {
        const auto at = static_cast<std::size_t>(current - chain.cbegin());
        // Stepping back adds size - 1 rather than subtracting 1, which would wrap the unsigned
        // index below zero. From the launch button, (0 + 1) % 2 gives 1, the ignore button.
        target = (at + (next ? 1 : chain.size() - 1)) % chain.size();
    }
    chain[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // True tells Qt the move is done, so it does not go on to look for a widget outside the
    // overlay.
    return true;
}

void ApprovalOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), SB::withOpacity(SB::navy, scrimOpacity));
    const qreal reach = m_shadow.reach();
    // The pixmap extends beyond the card by the reach on each side, so its corner is moved back by
    // that much after the offset. A card at (100, 80) puts it at (100 - reach, 98 - reach).
    // Children paint after their parent, which leaves the card on top.
    const QPointF at = QPointF(m_card->pos() + shadowOffset) - QPointF(reach, reach);
    painter.drawPixmap(at, m_shadow.pixmap(m_card->size(), devicePixelRatioF()));
}
