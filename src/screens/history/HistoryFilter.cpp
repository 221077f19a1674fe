/*
 * Lays out four checkable words with dots between them and reports the one the user picks. A
 * word's place in the row is at once its id in the exclusive QButtonGroup, its index in m_buttons
 * and the number of its Choice, so the three have to keep one order. A click passes through the
 * group's idClicked to m_choice and then to chosen().
 */
#include "screens/history/HistoryFilter.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/StyledText.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QtMath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qreal textSize = 12.5;
constexpr int separatorSpacing = SBMetrics::space4;

QFont choiceFont(bool chosen)
{
    return SBFont::text(textSize, chosen ? SBFont::Weight::semibold : SBFont::Weight::regular);
}

// One choice: its word alone, in ink and semibold while chosen, else a blue link underlined
// under the pointer or the focus. Sized for the semibold word, so choosing moves nothing.
class ChoiceButton : public QAbstractButton {
public:
    ChoiceButton(const QString &text, QWidget *parent)
        : QAbstractButton(parent)
    {
        setCheckable(true);
        setText(text);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(choiceFont(true));
        // Rounded up, so a word 31.2 wide gets 32 pixels and its last letter isn't clipped.
        return {qCeil(metrics.horizontalAdvance(text())), qCeil(metrics.height())};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        m_hovered = true;
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        m_hovered = false;
        update();
        QAbstractButton::leaveEvent(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        const bool chosen = isChecked();
        // Qt sets this attribute on the window when the keyboard moves the focus, so having the
        // focus is not enough to underline a word.
        const bool focusShown = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
        QFont font = choiceFont(chosen);
        font.setUnderline(!chosen && isEnabled() && (m_hovered || focusShown));
        QPainter painter(this);
        painter.setOpacity(isDown() ? SBMetrics::pressedOpacity : 1.0);
        painter.setFont(font);
        painter.setPen(chosen ? SB::ink : SB::blue);
        // drawText() takes the baseline, not the top edge, so the text goes down by the font's
        // ascent, rounded to a whole pixel.
        painter.drawText(QPointF(0, qRound(QFontMetricsF(font).ascent())), text());
    }

private:
    bool m_hovered = false;
};

} // namespace

HistoryFilter::HistoryFilter(QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(separatorSpacing);
    // In the order of the choices.
    const std::array words{u"All"_s, u"Flown"_s, u"Not flown"_s, u"Held back"_s};
    for (int i = 0; i < int(words.size()); ++i) {
        if (i > 0)
            line->addWidget(styledText(u"\u00b7"_s, choiceFont(false), SB::muted, this));
        auto *button = new ChoiceButton(words[std::size_t(i)], this);
        m_group->addButton(button, i);
        m_buttons[std::size_t(i)] = button;
        line->addWidget(button);
    }
    line->addStretch(1);
    m_buttons[0]->setChecked(true);
    // idClicked follows a click, including the one Qt makes when an arrow key moves the choice,
    // but not setChecked(). A click on the word already chosen arrives too and is dropped by the
    // comparison.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        const auto choice = Choice(id);
        if (choice == m_choice)
            return;
        m_choice = choice;
        Q_EMIT chosen(choice);
    });
}

QAbstractButton *HistoryFilter::button(Choice choice) const
{
    return m_buttons[std::size_t(choice)];
}

void HistoryFilter::choose(Choice choice)
{
    // Setting the button doesn't pass through idClicked, so m_choice is set by hand and chosen()
    // is not emitted; the group unchecks the old word.
    m_choice = choice;
    button(choice)->setChecked(true);
}

QList<QAbstractButton *> HistoryFilter::buttons() const
{
    return {m_buttons.cbegin(), m_buttons.cend()};
}
