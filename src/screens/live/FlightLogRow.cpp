/*
 * Shows one notice as a time it paints itself and a wrapping label it places by hand beside it.
 * setNotice() compares the new notice with the old one and touches only the differing parts; a
 * changed text also drops the remembered height and asks the layout to measure again. The width of
 * the time column is settled once, at construction, and every measurement and placement builds on
 * it.
 */
#include "screens/live/FlightLogRow.h"

#include "design/LocaleFormat.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/TabularText.h"
#include "design/components/Baseline.h"
#include "design/components/StyledText.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QtMath>

using namespace Qt::Literals::StringLiterals;

// ┌ ≥ 64 ──────┐
// 6:13:05 PM   Holding position at 15 m, and on the
//              next line when it has to wrap
namespace {

constexpr int timeColumnWidth = 64;
// Kept between the longest time of the locale and the text, when that time needs more room.
constexpr int timeGap = 6;
constexpr qreal timeSize = 11;
constexpr qreal textSize = 12.5;

// The switch has no default, so a compiler can warn when a new level lacks a colour; the last
// return covers values outside the enum.
QColor levelColor(Notice::Level level)
{
    switch (level) {
    case Notice::Level::info: return SB::body;
    case Notice::Level::good: return SB::teal;
    case Notice::Level::caution: return SB::caution;
    case Notice::Level::alert: return SB::alert;
    }
    return SB::body;
}

// The column is 64 wide unless the locale's times are longer ("12:58:58 PM" is, in Inter): the
// widest time of day, a two-digit hour before and after noon, with a gap, so none runs into
// its text.
int timeColumn(const QFont &font)
{
    // The date is arbitrary: only the time of day is written out.
    const QDate day(2024, 6, 10);
    qreal widest = 0;
    for (const QTime time : {QTime(10, 58, 58), QTime(22, 58, 58)})
        widest = qMax(
            widest, TabularText::width(font, LocaleFormat::timeWithSeconds(QDateTime(day, time))));
    // A widest time of 57.2 gives 58 + 6 = 64 and keeps the usual column; one of 70.3 gives 71 + 6
    // = 77 and widens it.
    return qMax(timeColumnWidth, qCeil(widest) + timeGap);
}

} // namespace

FlightLogRow::FlightLogRow(QWidget *parent)
    : QWidget(parent)
    , m_timeFont(SBFont::text(timeSize))
    , m_timeColumn(timeColumn(m_timeFont))
    , m_text(styledText(QString(), SBFont::text(textSize), SB::body, this, Wrap::yes))
{
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FlightLogRow::setNotice(const Notice &notice)
{
    if (notice == m_notice)
        return;
    const QString time = LocaleFormat::timeWithSeconds(notice.time);
    // Notices within the same second write the same time, and then the column is not repainted.
    if (time != m_time) {
        m_time = time;
        update(0, 0, m_timeColumn, height());
    }
    if (notice.level != m_notice.level) {
        QPalette palette = m_text->palette();
        palette.setColor(QPalette::WindowText, levelColor(notice.level));
        m_text->setPalette(palette);
    }
    const bool textChanged = notice.text != m_notice.text;
    m_notice = notice;
    setAccessibleName(m_time + u' ' + m_notice.text);
    if (textChanged) {
        m_text->setText(m_notice.text);
        // -1 is no real width, so the next heightForWidth() measures afresh. This has to happen
        // before the layout is told, or it could be given the old text's height.
        m_heightWidth = -1;
        updateGeometry();
        placeText();
    }
}

QSize FlightLogRow::sizeHint() const
{
    const int width = m_timeColumn + m_text->sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize FlightLogRow::minimumSizeHint() const
{
    // The least height is taken at the preferred width, not at the least width, where the text
    // would wrap into far more lines.
    return {m_timeColumn + m_text->minimumSizeHint().width(), heightForWidth(sizeHint().width())};
}

int FlightLogRow::heightForWidth(int width) const
{
    if (width != m_heightWidth) {
        // The label gets what the time column leaves: 300 wide with a column of 64 gives it 236. A
        // row narrower than its column still asks for a width of 1, and the height never falls
        // below one line of the time.
        const int textHeight = m_text->heightForWidth(qMax(1, width - m_timeColumn));
        m_height = qMax(textHeight, qCeil(QFontMetricsF(m_timeFont).height()));
        m_heightWidth = width;
    }
    return m_height;
}

void FlightLogRow::resizeEvent(QResizeEvent *)
{
    placeText();
}

void FlightLogRow::placeText()
{
    m_text->setGeometry(m_timeColumn, 0, qMax(0, width() - m_timeColumn), height());
}

void FlightLogRow::paintEvent(QPaintEvent *)
{
    // The time is drawn on the label's first baseline, so the two font sizes line up. A negative
    // answer means there is no such baseline, and the time's own ascent is used instead.
    const int textBaseline = Baseline::first(m_text);
    const qreal baseline =
        textBaseline >= 0 ? textBaseline : qRound(QFontMetricsF(m_timeFont).ascent());
    QPainter painter(this);
    painter.setFont(m_timeFont);
    painter.setPen(SB::muted);
    TabularText::draw(painter, QPointF(0, baseline), m_time);
}
