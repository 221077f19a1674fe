/*
 * Draws a log line in two parts: the widget paints the time itself, and a child label beside it
 * holds the wrapping text. setNotice() compares the new notice with the one held and touches just
 * what differs. The label's first baseline decides where paintEvent() puts the time, and the
 * height for a width is cached until the text changes.
 */
#include "screens/common/LogLine.h"

#include "design/LocaleFormat.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/TabularText.h"
#include "design/components/StyledText.h"
#include "screens/common/NoticeText.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QtMath>

namespace {

QColor plainColor(Surface surface)
{
    return surface == Surface::dark ? SB::dBody : SB::body;
}

// The palette has one caution and one alert colour, for both kinds of surface.
QColor levelColor(Notice::Level level, Surface surface)
{
    switch (level) {
    case Notice::Level::info: return plainColor(surface);
    case Notice::Level::good: return surface == Surface::dark ? SB::dTeal : SB::teal;
    case Notice::Level::caution: return SB::caution;
    case Notice::Level::alert: return SB::alert;
    }
    return plainColor(surface);
}

// The widest time of day: a two-digit hour before and after noon, all other digits 5 and 8
// (the digits are set in equal cells, so only the letters around them tell times apart).
qreal widestTime(const QFont &font)
{
    const QDate day(2024, 6, 10);
    qreal widest = 0;
    for (const QTime time : {QTime(10, 58, 58), QTime(22, 58, 58)})
        widest = qMax(
            widest, TabularText::width(font, LocaleFormat::timeWithSeconds(QDateTime(day, time))));
    return widest;
}

} // namespace

// m_textLeft is worked out from m_timeFont, so the font has to stay declared before it in the
// class. With a textInset of 90, a widest time of 80.2 and a timeGap of 12, the text starts at
// max(90, 81 + 12) = 93.
LogLine::LogLine(const Style &style, QWidget *parent)
    : QWidget(parent)
    , m_textColor(style.textColor)
    , m_surface(style.surface)
    , m_timeFont(SBFont::text(style.timeSizePt))
    , m_textLeft(qMax(style.textInset, qCeil(widestTime(m_timeFont)) + style.timeGap))
    , m_text(styledText(QString(), SBFont::text(style.textSizePt), plainColor(style.surface), this,
                        Wrap::yes))
{
    m_text->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString LogLine::text() const
{
    return m_text->text();
}

int LogLine::timeWidth() const
{
    return qCeil(TabularText::width(m_timeFont, m_time));
}

void LogLine::setNotice(const Notice &notice)
{
    if (notice == m_notice)
        return;
    const QString time = LocaleFormat::timeWithSeconds(notice.time);
    if (time != m_time) {
        m_time = time;
        update(QStyle::visualRect(layoutDirection(), rect(), QRect(0, 0, m_textLeft, height())));
    }
    if (m_textColor == TextColor::byLevel && notice.level != m_notice.level) {
        QPalette palette = m_text->palette();
        palette.setColor(QPalette::WindowText, levelColor(notice.level, m_surface));
        m_text->setPalette(palette);
    }
    const QString text = NoticeText::line(notice);
    // This and the level check above compare with the notice still held, so m_notice is replaced
    // only after both.
    const bool textChanged = text != NoticeText::line(m_notice);
    m_notice = notice;
    setAccessibleName(m_time + u' ' + text);
    if (textChanged) {
        m_text->setText(text);
        // No layout asks for the width -1, so the next heightForWidth() measures the new text.
        m_heightWidth = -1;
        updateGeometry();
        placeText();
    }
}

QSize LogLine::sizeHint() const
{
    const int width = m_textLeft + m_text->sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize LogLine::minimumSizeHint() const
{
    // The height belongs to the hinted width, not to the minimum one, where the text would wrap
    // over more lines.
    return {m_textLeft + m_text->minimumSizeHint().width(), heightForWidth(sizeHint().width())};
}

int LogLine::heightForWidth(int width) const
{
    if (width != m_heightWidth) {
        // A line narrower than the time's column still asks the label for a positive width. The
        // time sets the least height: a label of 15 beside a time font of 17.3 gives 18.
        const int textHeight = m_text->heightForWidth(qMax(1, width - m_textLeft));
        m_height = qMax(textHeight, qCeil(QFontMetricsF(m_timeFont).height()));
        m_heightWidth = width;
    }
    return m_height;
}

int LogLine::firstBaseline() const
{
    // A negative answer means the label offers no baseline; the time then stands on its own
    // ascent.
    const int text = Baseline::first(m_text);
    return text >= 0 ? m_text->y() + text : qRound(QFontMetricsF(m_timeFont).ascent());
}

void LogLine::resizeEvent(QResizeEvent *)
{
    placeText();
}

void LogLine::placeText()
{
    const QRect area(m_textLeft, 0, qMax(0, width() - m_textLeft), height());
    m_text->setGeometry(QStyle::visualRect(layoutDirection(), rect(), area));
}

void LogLine::paintEvent(QPaintEvent *)
{
    // From right to left the time ends at the right edge: 72 wide in a line of 300, it starts at
    // 228.
    const qreal x =
        layoutDirection() == Qt::RightToLeft ? width() - TabularText::width(m_timeFont, m_time) : 0;
    QPainter painter(this);
    painter.setFont(m_timeFont);
    painter.setPen(m_surface == Surface::dark ? SB::dLabel : SB::muted);
    TabularText::draw(painter, QPointF(x, firstBaseline()), m_time);
}
