/*
 * Holds one callback that can be run until a timer runs out. offer stores it and shows the bar;
 * the timer, withdraw and the button all end in withdraw, which drops the callback, hides the bar
 * and sends offeringChanged once.
 */
#include "screens/history/UndoBar.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/StyledText.h"
#include "design/components/TextButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimerEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qreal textSize = 12;
constexpr int spacing = SBMetrics::space8;

} // namespace

UndoBar::UndoBar(QWidget *parent)
    : QWidget(parent)
    , m_message(styledText(QString(), SBFont::text(textSize), SB::body, this))
    , m_button(new TextButton(u"Undo"_s, SBFont::text(textSize, SBFont::Weight::semibold),
                              SB::blue, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    row->addWidget(m_message);
    row->addWidget(m_button);
    row->addStretch(1);
    connect(m_button, &TextButton::clicked, this, &UndoBar::undo);
    hide();
}

QString UndoBar::message() const
{
    return m_message->text();
}

void UndoBar::setOfferMs(int ms)
{
    m_offerMs = ms;
}

void UndoBar::offer(const QString &message, std::function<void()> undo)
{
    // An offer made while another stands swaps the text and the callback and restarts the full
    // time, without a second offeringChanged.
    const bool was = m_offering;
    setTextIfChanged(m_message, message);
    m_undo = std::move(undo);
    m_offering = true;
    m_timer.start(m_offerMs, this);
    show();
    if (!was)
        Q_EMIT offeringChanged(true);
}

void UndoBar::withdraw()
{
    m_timer.stop();
    if (!m_offering)
        return;
    m_offering = false;
    m_undo = nullptr;
    hide();
    Q_EMIT offeringChanged(false);
}

// The callback is taken out first, because withdraw clears m_undo, and run last, so that a new
// offer it might make is not withdrawn at once.
void UndoBar::undo()
{
    std::function<void()> undo;
    std::swap(undo, m_undo);
    withdraw();
    if (undo)
        undo();
}

void UndoBar::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return QWidget::timerEvent(event);
    withdraw();
}
