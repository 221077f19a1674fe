#include "screens/welcome/WelcomeStep.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/Paragraph.h"
#include "design/components/StyledText.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

//  1 (18) │ 12 │ Title
//         │    │   3
//         │    │ Body text that wraps onto
//         │    │ as many lines as it needs
namespace {

constexpr qreal numberSize = 15;
constexpr int numberWidth = 18;
constexpr int spacing = SBMetrics::space12;
constexpr qreal titleSize = 15;
constexpr qreal bodySize = 13;
constexpr qreal bodyLineSpacing = 2;
constexpr int textSpacing = 3;

} // namespace

WelcomeStep::WelcomeStep(const QString &number, const QString &title, const QString &body,
                         QWidget *parent)
    : QWidget(parent)
    , m_number(styledText(number, SBFont::display(numberSize, SBFont::Weight::semibold), SB::dTeal,
                          this))
    , m_title(styledText(title, SBFont::text(titleSize, SBFont::Weight::semibold), SB::dTitle, this,
                         Wrap::yes))
    , m_body(new Paragraph(body, SBFont::text(bodySize), SB::dBody, bodyLineSpacing, this))
{
    m_number->setFixedWidth(numberWidth);

    // Both columns start at the top; the one whose first line has the smaller ascent moves
    // down by the difference, which puts the number on the title's baseline.
    const int ascentGap =
        QFontMetrics(m_title->font()).ascent() - QFontMetrics(m_number->font()).ascent();

    auto *text = new QVBoxLayout;
    text->setContentsMargins(0, qMax(0, -ascentGap), 0, 0);
    text->setSpacing(textSpacing);
    text->addWidget(m_title);
    text->addWidget(m_body);

    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    m_number->setContentsMargins(0, qMax(0, ascentGap), 0, 0);
    line->addWidget(m_number, 0, Qt::AlignTop);
    line->addLayout(text, 1);
}

QString WelcomeStep::title() const
{
    return m_title->text();
}

QString WelcomeStep::body() const
{
    return m_body->text();
}
