/*
 * Draws one row by hand: the time is painted straight onto the widget, while the text is a child
 * label placed beside it. The label's wrapped height decides the row's height, and its first
 * baseline decides where the time is painted. Positions are worked out left to right and then
 * mirrored for right-to-left layouts.
 */
#include "screens/history/RecordLogLine.h"

#include "design/LocaleFormat.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/TabularText.h"
#include "design/components/StyledText.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QtMath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int defaultTimeColumnWidth = 70;
constexpr int spacing = 12;
constexpr qreal timeSize = 12;
constexpr qreal textSize = 13;

} // namespace

RecordLogLine::RecordLogLine(QWidget *parent)
    : QWidget(parent)
    , m_timeFont(SBFont::text(timeSize))
    , m_text(styledText(QString(), SBFont::text(textSize), SB::body, this, Wrap::yes))
    , m_timeColumnWidth(defaultTimeColumnWidth)
{
    m_text->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString RecordLogLine::text() const
{
    return m_text->text();
}

void RecordLogLine::setNotice(const Notice &notice)
{
    if (notice == m_notice)
        return;
    const QString time = LocaleFormat::timeWithSeconds(notice.time);
    // The formatted strings are compared, so times that read alike cost no repaint.
    if (time != m_time) {
        m_time = time;
        update();
    }
    // Another text may wrap to another number of lines, so the layout has to ask for the height
    // again. A new time needs only a repaint.
    if (notice.text != m_notice.text) {
        m_text->setText(notice.text);
        updateGeometry();
    }
    m_notice = notice;
    setAccessibleName(m_time + u' ' + m_notice.text);
}

int RecordLogLine::timeWidth() const
{
    return qCeil(TabularText::width(m_timeFont, m_time));
}

void RecordLogLine::setTimeColumnWidth(int width)
{
    // A request for 60 gives 70, one for 84 stays 84.
    width = qMax(defaultTimeColumnWidth, width);
    if (width == m_timeColumnWidth)
        return;
    m_timeColumnWidth = width;
    updateGeometry();
    // If the row keeps its size, no resize event follows, so the label is moved here.
    placeText();
    update();
}

int RecordLogLine::textLeft() const
{
    return m_timeColumnWidth + spacing;
}

QSize RecordLogLine::sizeHint() const
{
    const int width = textLeft() + m_text->sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize RecordLogLine::minimumSizeHint() const
{
    // The height is the one at the preferred width, since at the least width the text could wrap
    // into a much taller column.
    return {textLeft() + m_text->minimumSizeHint().width(), heightForWidth(sizeHint().width())};
}

int RecordLogLine::heightForWidth(int width) const
{
    // A row 282 wide leaves 200 for the text with the default column. The least of 1 keeps the
    // width valid when the row is narrower than its time column.
    const int textHeight = m_text->heightForWidth(qMax(1, width - textLeft()));
    return qMax(textHeight, qCeil(QFontMetricsF(m_timeFont).height()));
}

int RecordLogLine::firstBaseline() const
{
    const int text = Baseline::first(m_text);
    // A negative baseline from the label means it has none to offer, so the time font's own ascent
    // is used.
    return text >= 0 ? m_text->y() + text : qRound(QFontMetricsF(m_timeFont).ascent());
}

void RecordLogLine::resizeEvent(QResizeEvent *)
{
    placeText();
}

void RecordLogLine::placeText()
{
    const QRect area(textLeft(), 0, qMax(0, width() - textLeft()), height());
    m_text->setGeometry(QStyle::visualRect(layoutDirection(), rect(), area));
}

void RecordLogLine::paintEvent(QPaintEvent *)
{
    const QRect column =
        QStyle::visualRect(layoutDirection(), rect(), QRect(0, 0, m_timeColumnWidth, height()));
    // QRect::right() is the last pixel inside, so 1 is added to reach the edge before the time's
    // width is taken off.
    const qreal x = layoutDirection() == Qt::RightToLeft
                        ? column.right() + 1 - TabularText::width(m_timeFont, m_time)
                        : column.left();
    QPainter painter(this);
    painter.setFont(m_timeFont);
    painter.setPen(SB::muted);
    TabularText::draw(painter, QPointF(x, firstBaseline()), m_time);
}
