/*
 * Draws a mission as a thumbnail and three lines of text, the whole being one button. The title
 * and outcome are worked out from m_record whenever needed, while the time line is kept in m_time
 * because it ages. The minutes ticker renews it while the row is shown: showEvent() subscribes,
 * hideEvent() and the destructor unsubscribe. Sizes, painting and shownTexts() use the same fonts
 * and measures, so a change to one of them has to be carried through to the others.
 */
#include "screens/common/ActivityRow.h"

#include "design/accessibility/AccessibleRole.h"

#include "design/LocaleFormat.h"
#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/ArtImage.h"
#include "design/components/FocusRing.h"
#include "design/components/Ticker.h"
#include "model/AirTime.h"
#include "model/Duration.h"
#include "model/Outcome.h"
#include "model/TextBounds.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int paddingY = SBMetrics::space12;
constexpr int thumbnailWidth = 64;
constexpr int thumbnailHeight = 40;
constexpr int spacing = SBMetrics::space12;
constexpr qreal lineSpacing = 3;
// Enough of the title to recognise the row when a list squeezes it.
constexpr int minimumTextWidth = 80;

constexpr qreal titleSize = 13;
constexpr qreal outcomeSize = 12;
constexpr qreal timeSize = 11;

QFont titleFont()
{
    return SBFont::text(titleSize, SBFont::Weight::semibold);
}

QFont outcomeFont()
{
    return SBFont::text(outcomeSize);
}

QFont timeFont()
{
    return SBFont::text(timeSize);
}

QString outcomeLine(const MissionRecord &record)
{
    return rawValue(record.outcome).toString();
}

} // namespace

ActivityRow::ActivityRow(const MissionRecord &record, QWidget *parent,
                         std::optional<QAccessible::Role> role)
    : QAbstractButton(parent)
    , m_record(record)
    , m_thumbnail(new ArtImage(record.snapshot, ArtImage::Mode::fill, this))
    , m_time(timeLine(record, Ticker::minutes().now()))
{
    if (role)
        AccessibleRole::set(this, *role);
    m_thumbnail->setCornerRadius(SBMetrics::thumbnailRadius);
    m_thumbnail->setFixedSize(thumbnailWidth, thumbnailHeight);
    // Without this the thumbnail, a child widget, would be the target of clicks on the picture
    // instead of the row.
    m_thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateAccessibleText();
}

ActivityRow::~ActivityRow()
{
    // Needed besides hideEvent(): when the base class destructor hides a visible row, this class's
    // override no longer runs, and the ticker would keep a callback to a destroyed row.
    Ticker::minutes().unsubscribe(this);
}

QString ActivityRow::titleLine(const MissionRecord &record)
{
    return TextBounds::name(record.label) + u" \u00b7 "_s + TextBounds::name(record.cameraName);
}

QString ActivityRow::timeLine(const MissionRecord &record, const QDateTime &now)
{
    // A flight time comes first: "held back" is added only when there is none, and with neither
    // the line is just the relative time.
    QString line = LocaleFormat::relative(record.start, now);
    if (const std::optional<double> air = airSeconds(record))
        line += u" \u00b7 flew "_s + mmss(*air);
    // The outcome line above says why.
    else if (heldBack(record.outcome))
        line += u" \u00b7 held back"_s;
    return line;
}

void ActivityRow::setRecord(const MissionRecord &record)
{
    if (record == m_record)
        return;
    m_record = record;
    m_thumbnail->setName(record.snapshot);
    // Has to come before updateAccessibleText(), which reads m_time, and after m_record, from
    // which it is made.
    m_time = timeLine(record, Ticker::minutes().now());
    updateAccessibleText();
    // New texts may be wider or narrower than the old ones, which changes sizeHint().
    updateGeometry();
    update();
}

void ActivityRow::refreshTime(const QDateTime &now)
{
    const QString time = timeLine(m_record, now);
    if (time == m_time)
        return;
    m_time = time;
    updateAccessibleText();
    update();
}

void ActivityRow::updateAccessibleText()
{
    // Not the button's text: an "&" in a visitor's or camera's name would become a mnemonic.
    setAccessibleName(titleLine(m_record) + u", "_s + outcomeLine(m_record) + u", "_s + m_time);
}

int ActivityRow::textHeight() const
{
    const qreal lines = QFontMetricsF(titleFont()).height() + QFontMetricsF(outcomeFont()).height()
                        + QFontMetricsF(timeFont()).height();
    // Three lines have two gaps between them: heights of 16, 15 and 13 give 44 + 2 * 3 = 50.
    return qCeil(lines + 2 * lineSpacing);
}

QSize ActivityRow::sizeHint() const
{
    const qreal widest =
        qMax(QFontMetricsF(titleFont()).horizontalAdvance(titleLine(m_record)),
             qMax(QFontMetricsF(outcomeFont()).horizontalAdvance(outcomeLine(m_record)),
                  QFontMetricsF(timeFont()).horizontalAdvance(m_time)));
    const QMargins margins = contentsMargins();
    // A widest line of 150.2 gives 64 + 12 + 151 = 227 plus the margins. The height is taken from
    // minimumSizeHint(), so the two hints cannot disagree on it.
    return {thumbnailWidth + spacing + qCeil(widest) + margins.left() + margins.right(),
            minimumSizeHint().height()};
}

QSize ActivityRow::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    // The taller of picture and text decides the height: with 50 of text against the 40 of the
    // thumbnail it is 24 + 50 = 74 plus the margins.
    return {thumbnailWidth + spacing + minimumTextWidth + margins.left() + margins.right(),
            2 * paddingY + qMax(thumbnailHeight, textHeight()) + margins.top() + margins.bottom()};
}

void ActivityRow::placeThumbnail()
{
    const QRect content = contentsRect();
    // The thumbnail is in no layout, so it has to be moved by hand whenever the size or the
    // contents margins change.
    m_thumbnail->move(content.left(), content.top() + paddingY);
}

void ActivityRow::resizeEvent(QResizeEvent *)
{
    placeThumbnail();
}

void ActivityRow::changeEvent(QEvent *event)
{
    // A list that pads its rows may do so after laying them out.
    if (event->type() == QEvent::ContentsRectChange)
        placeThumbnail();
    // Passed on in every case, since QAbstractButton has its own work to do on changes such as
    // being enabled or disabled.
    QAbstractButton::changeEvent(event);
}

void ActivityRow::showEvent(QShowEvent *)
{
    // A row that was off screen for a while may read "2 hours ago" by now.
    Ticker &ticker = Ticker::minutes();
    // Catches up on the beats missed while hidden; the subscription after it only covers those
    // still to come.
    refreshTime(ticker.now());
    ticker.subscribe(this, [this, &ticker] { refreshTime(ticker.now()); });
}

void ActivityRow::hideEvent(QHideEvent *)
{
    Ticker::minutes().unsubscribe(this);
}

qreal ActivityRow::textRoom() const
{
    const QRect content = contentsRect();
    // QRect::right() is the last pixel inside, hence the + 1: contents 300 wide from 0 have
    // right() 299, which leaves 300 - 76 = 224. A row narrower than 76 gets 0 instead of a
    // negative width.
    return qMax(0, content.right() + 1 - (content.left() + thumbnailWidth + spacing));
}

QList<ShownText::Piece> ActivityRow::shownTexts() const
{
    QList<Piece> pieces;
    const qreal room = textRoom();
    // Must list the same fonts and texts in the same order as paintEvent(), and cut them to the
    // same width, or it would report something other than what is on screen.
    for (const auto &[font, text] : {std::pair(titleFont(), titleLine(m_record)),
                                     std::pair(outcomeFont(), outcomeLine(m_record)),
                                     std::pair(timeFont(), m_time)})
        pieces.append({text, QFontMetricsF(font).elidedText(text, Qt::ElideRight, room)});
    return pieces;
}

void ActivityRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRect content = contentsRect();
    const qreal x = content.left() + thumbnailWidth + spacing;
    const qreal room = textRoom();
    qreal top = content.top() + paddingY;

    // Each call moves top down by its line and the gap, so the order of the calls is the order on
    // screen.
    const auto drawLine = [&](const QFont &font, const QColor &color, const QString &text) {
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(color);
        // Only the drawn baseline is rounded; top keeps its fraction, so rounding errors do not
        // add up from line to line.
        painter.drawText(QPointF(x, qRound(top + metrics.ascent())),
                         metrics.elidedText(text, Qt::ElideRight, room));
        top += metrics.height() + lineSpacing;
    };
    drawLine(titleFont(), SB::ink, titleLine(m_record));
    drawLine(outcomeFont(), SB::body, outcomeLine(m_record));
    drawLine(timeFont(), SB::muted, m_time);

    // Painted last so that it lies over the text, and around the full rect() rather than the
    // contents, so the margins are inside the ring.
    if (FocusRing::shown(this))
        FocusRing::paintInside(painter, rect(), SBMetrics::radiusSmall);
}
