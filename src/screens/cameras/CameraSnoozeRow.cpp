/*
 * Switches between an offer to snooze and a notice of the running snooze, according to the end
 * given to showSnooze(). It changes no setting itself: a picked length or a click on resume only
 * leaves as a signal, and the row changes when its owner calls showSnooze() again.
 */
#include "screens/cameras/CameraSnoozeRow.h"

#include "design/LocaleFormat.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/PageMenu.h"
#include "design/components/StyledText.h"
#include "design/components/TextButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qreal textSize = 12.5;
constexpr int spacing = SBMetrics::space12;

QFont buttonFont()
{
    return SBFont::text(textSize, SBFont::Weight::semibold);
}

} // namespace

CameraSnoozeRow::CameraSnoozeRow(QWidget *parent)
    : QWidget(parent)
    , m_snooze(new TextButton(u"Snooze alerts"_s, buttonFont(), SB::blue, this))
    , m_until(styledText(QString(), SBFont::text(textSize), SB::caution, this))
    , m_resume(new TextButton(u"Resume now"_s, buttonFont(), SB::blue, this))
    , m_lengths(new QMenu(this))
{
    PageMenu::style(m_lengths);
    for (const SnoozeLength length : allCases<SnoozeLength>()) {
        QAction *action = m_lengths->addAction(label(length).toString());
        // The length is captured by value, because the loop variable is gone by the time an action
        // is triggered.
        connect(action, &QAction::triggered, this, [this, length] { Q_EMIT snoozeChosen(length); });
    }
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    line->addWidget(m_snooze);
    line->addWidget(m_until);
    line->addWidget(m_resume);
    line->addStretch(1);
    // The menu opens at the button's lower left corner; popup() needs screen coordinates, hence
    // mapToGlobal(), and returns without waiting for a choice.
    connect(m_snooze, &TextButton::clicked, this,
            [this] { m_lengths->popup(m_snooze->mapToGlobal(m_snooze->rect().bottomLeft())); });
    connect(m_resume, &TextButton::clicked, this, &CameraSnoozeRow::resumeClicked);
    // Has to match the empty m_end of a new row: showSnooze() with no end returns early then, and
    // would not hide these two.
    m_until->hide();
    m_resume->hide();
}

void CameraSnoozeRow::showSnooze(const std::optional<QDateTime> &end, const QDateTime &now)
{
    if (end == m_end)
        return;
    m_end = end;
    // The snooze button and the other two are set to opposite states, so the offer and the notice
    // are not shown together.
    m_snooze->setHidden(end.has_value());
    m_until->setHidden(!end);
    m_resume->setHidden(!end);
    setTextIfChanged(m_until,
                     end ? u"Snoozed until "_s + LocaleFormat::timeAhead(*end, now) : QString());
}

void CameraSnoozeRow::setEditable(bool editable)
{
    m_snooze->setEnabled(editable);
    m_resume->setEnabled(editable);
}

QString CameraSnoozeRow::snoozedText() const
{
    return m_end ? m_until->text() : QString();
}
