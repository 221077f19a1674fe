/*
 * Lays the report out in points as a list of pieces and hands them, in reading order, to
 * ReportPages. Each builder measures its text and renders its pictures at once, then returns the
 * height with a closure that paints them later at whatever point it is given. Measuring and
 * painting must therefore use the same styles, widths and gaps. The replay map is sized last,
 * since it depends on the room the other pieces leave. The simulated mark and the footer stand
 * outside this flow, at fixed places on the page.
 */
#include "report/ReportLayout.h"

#include "design/LocaleFormat.h"
#include "design/SB.h"
#include "model/Outcome.h"
#include "model/ReplayTiming.h"
#include "model/TextBounds.h"
#include "report/ReportMaps.h"
#include "report/ReportMoments.h"
#include "report/ReportSnapshot.h"
#include "report/ReportStyle.h"
#include "report/ReportText.h"
#include "report/ReportTexts.h"
#include "screens/common/LogExcerpt.h"
#include "screens/common/NoticeText.h"
#include "screens/common/RecordTexts.h"

#include <QPageSize>
#include <QPainter>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using SBFont::Weight;

namespace {

namespace S = ReportStyle;

// This style and those below are made afresh at each call. A text must be measured and drawn with
// the same one, or its lines may break elsewhere than its height allows for.
ReportText eyebrowText()
{
    return {S::text(S::eyebrowSize, Weight::semibold), SB::muted};
}
ReportText headlineText()
{
    return {S::display(S::headlineSize), SB::ink};
}
ReportText outcomeText()
{
    return {S::display(S::outcomeSize), SB::body};
}
ReportText labelText()
{
    return {S::text(S::labelSize, Weight::semibold), SB::muted};
}
ReportText valueText()
{
    return {S::text(S::valueSize), SB::ink};
}
ReportText logTimeText()
{
    return {S::text(S::labelSize), SB::muted};
}
ReportText logText()
{
    return {S::text(S::valueSize), SB::body};
}
ReportText captionText()
{
    return {S::text(S::captionSize), SB::muted};
}
ReportText momentTitleText()
{
    return {S::text(S::momentTitleSize, Weight::semibold), SB::ink};
}

void drawRule(QPainter &painter, QPointF from, qreal width)
{
    painter.setPen(QPen(SB::rule, S::lineWidth));
    painter.drawLine(from, from + QPointF(width, 0));
}

// A whole number of points no wider than `width`, `ratio` wide for each point high.
QSize fitted(qreal width, qreal ratio)
{
    const int w = int(std::floor(width));
    // The height follows from the width already rounded down: 523.3 at a ratio of 1.5 gives 523 by
    // 348. The ratio must be above zero.
    return QSize(w, int(std::floor(w / ratio)));
}

// The demo site's, for a site without an area, which has no ratio of its own.
constexpr qreal fallbackAspectRatio = 1.5;

qreal siteRatio(const Site &site)
{
    // Both sides must be positive because fitted() divides by the result.
    return site.size.y > 0 && site.size.x > 0 ? site.size.x / site.size.y : fallbackAspectRatio;
}

// One block of the report before it is placed: its height, the gap above it (unless it starts
// a page) and how it is painted.
struct Piece {
    qreal height = 0;
    qreal gap = 0;
    ReportPages::Paint paint;
};

// The height of all pieces as if they stood on one page, however tall that gets. The first has no
// gap, as it starts the page: heights of 100 and 50 with gaps of 20 and 10 give 160.
qreal heightOnFirstPage(const QList<Piece> &pieces)
{
    qreal height = 0;
    for (const Piece &piece : pieces)
        height += (height > 0 ? piece.gap : 0) + piece.height;
    return height;
}

//   HOME · MONDAY, JUNE 10, 2024 AT 9:04 PM GMT · DEMO
//   Incident report
//   Outcome sentence
//   ───────────────
Piece header(const MissionRecord &record, const Site &site, qreal width)
{
    const QString eyebrow = ReportTexts::siteAndDate(record, site);
    const QString title = ReportTexts::title();
    const QString outcome = rawValue(record.outcome).toString();
    const qreal eyebrowHeight = eyebrowText().height(width, eyebrow);
    const qreal titleHeight = headlineText().height(width, title);
    const qreal outcomeHeight = outcomeText().height(width, outcome);
    // The space before the rule is part of the height, so the rule is drawn exactly on the piece's
    // lower edge.
    const qreal height =
        eyebrowHeight + S::headlineGap + titleHeight + S::outcomeGap + outcomeHeight + S::ruleGap;
    // Captured by value, since the closure runs after this function has returned and references to
    // its locals would dangle.
    return {height, 0, [=](QPainter &painter, QPointF at) {
                eyebrowText().draw(painter, at, width, eyebrow);
                QPointF textAt = at + QPointF(0, eyebrowHeight + S::headlineGap);
                headlineText().draw(painter, textAt, width, title);
                textAt.ry() += titleHeight + S::outcomeGap;
                outcomeText().draw(painter, textAt, width, outcome);
                drawRule(painter, at + QPointF(0, height), width);
            }};
}

// The replay map centred in the width, `size` points.
Piece replayMap(ReportMaps &maps, QSize size, qreal width)
{
    const QImage picture = maps.replay(size);
    // Measured in device-independent units, as a picture may hold more pixels than the points it
    // fills on the page.
    const QSizeF shown = picture.deviceIndependentSize();
    const qreal left = (width - shown.width()) / 2;
    return {shown.height(), S::blockGap, [picture, shown, left](QPainter &painter, QPointF at) {
                painter.drawImage(QRectF(at + QPointF(left, 0), shown), picture);
            }};
}

// The maps of the chosen moments side by side, each with a title and a time below it. `moments`
// must hold at least one, because the first map gives the height for the whole row.
Piece moments(const MissionRecord &record, ReportMaps &maps, const QList<ReportMoment> &moments,
              qreal width, qreal ratio)
{
    // The width is shared among momentCount slots however many moments there are, so fewer leave
    // the right-hand slots empty. With three slots, a width of 500 and gaps of 10, each slot is
    // 160 wide.
    const qreal slot = (width - S::momentGap * (S::momentCount - 1)) / S::momentCount;
    const QSize mapSize = fitted(slot, ratio);
    struct Shown {
        QImage map;
        QString title;
        QString time;
    };
    QList<Shown> shown;
    qreal captionHeight = 0;
    for (const ReportMoment &moment : moments) {
        Shown one{maps.moment(moment.second, mapSize), moment.title,
                  ReportTexts::momentTime(record, moment.second)};
        // The tallest caption counts for the row, so a title that wraps in one slot still has
        // room.
        captionHeight = std::max(captionHeight, momentTitleText().height(slot, one.title)
                                                    + captionText().height(slot, one.time));
        shown.append(std::move(one));
    }
    const qreal mapHeight = shown.front().map.deviceIndependentSize().height();
    const qreal height = mapHeight + S::momentCaptionGap + captionHeight;
    return {height, S::blockGap, [=](QPainter &painter, QPointF at) {
                for (qsizetype i = 0; i < shown.size(); ++i) {
                    const QPointF slotAt = at + QPointF(i * (slot + S::momentGap), 0);
                    painter.drawImage(QRectF(slotAt, shown[i].map.deviceIndependentSize()),
                                      shown[i].map);
                    QPointF textAt = slotAt + QPointF(0, mapHeight + S::momentCaptionGap);
                    // Moving on by the height draw() returns puts the time below the title,
                    // however many lines that took.
                    textAt.ry() += momentTitleText().draw(painter, textAt, slot, shown[i].title);
                    captionText().draw(painter, textAt, slot, shown[i].time);
                }
            }};
}

// Two columns: the snapshot with its caption on the left, labelled rows on the right. The taller
// column gives the piece its height.
Piece snapshotAndRows(const MissionRecord &record, qreal width)
{
    const QImage snapshot = ReportSnapshot::image(
        record.snapshot, QSize(int(S::snapshotWidth), int(std::round(S::snapshotHeight))));
    const QSizeF snapshotSize = snapshot.deviceIndependentSize();
    const QString caption = RecordTexts::snapshotCaption(record);
    const qreal snapshotBlock = snapshotSize.height() + S::snapshotCaptionGap
                                + captionText().height(snapshotSize.width(), caption);

    QList<std::pair<QString, QString>> rows{{u"Who"_s, RecordTexts::who(record)},
                                            {u"Seen by"_s, RecordTexts::seenBy(record)}};
    if (flew(record.outcome)) {
        rows.append({u"Flight"_s, RecordTexts::flight(record)});
        // The notes have no label, so they read as a continuation of the Flight row.
        for (const QString &note : ReportTexts::flightNotes(record))
            rows.append({QString(), note});
    }
    const qreal rowsLeft = snapshotSize.width() + S::columnGap;
    const qreal valueWidth = width - rowsLeft - S::rowLabelWidth;
    // This sum must match the painting loop below: the height of each value and one gap after it,
    // the last included. Only values are measured; a label is taken to be no taller than its
    // value.
    qreal rowsHeight = 0;
    for (const auto &[label, value] : std::as_const(rows))
        rowsHeight += valueText().height(valueWidth, value) + S::rowGap;

    return {std::max(snapshotBlock, rowsHeight), S::blockGap, [=](QPainter &painter, QPointF at) {
                painter.drawImage(QRectF(at, snapshotSize), snapshot);
                captionText().draw(painter,
                                   at + QPointF(0, snapshotSize.height() + S::snapshotCaptionGap),
                                   snapshotSize.width(), caption);
                QPointF rowAt = at + QPointF(rowsLeft, 0);
                for (const auto &[label, value] : rows) {
                    labelText().draw(painter, rowAt, S::rowLabelWidth, label);
                    rowAt.ry() += valueText().draw(painter, rowAt + QPointF(S::rowLabelWidth, 0),
                                                   valueWidth, value)
                                  + S::rowGap;
                }
            }};
}

// One piece a line, so that a long log runs on over the pages. The times take the width of the
// widest, zone and all, or the column's own when that is wider.
QList<Piece> log(const MissionRecord &record, qreal width)
{
    // Two passes are needed: the widest time decides where the text column starts and how wide it
    // is, and no line can be measured before that. Notices left out get an empty time, so that
    // `times` keeps the same indexes as the notices.
    const qsizetype count = record.notices.size();
    QStringList times;
    qreal timeWidth = S::logTimeWidth;
    for (qsizetype i = 0; i < count; ++i) {
        times.append(LogExcerpt::shows(i, count) ? ReportTexts::clockTime(record.notices[i].time)
                                                 : QString());
        timeWidth = std::max(timeWidth, logTimeText().width(times.last()) + S::logTimeGap);
    }
    const qreal textLeft = S::rowLabelWidth + timeWidth;
    const qreal textWidth = width - textLeft;
    const std::optional<LogExcerpt::Gap> left = LogExcerpt::gap(count);
    // Stays empty for a mission without notices, and then the "Log" label is missing too, since
    // the first line paints it.
    QList<Piece> lines;
    for (qsizetype i = 0; i < count; ++i) {
        if (!LogExcerpt::shows(i, count))
            continue;
        const QString time = times[i];
        const QString text = NoticeText::line(record.notices[i]);
        // Taken from `lines` and not from the index, so the label and the larger gap go to the
        // first line actually shown.
        const bool first = lines.isEmpty();
        // Either column may wrap, so the taller one decides where the next line starts.
        const qreal height =
            std::max(logText().height(textWidth, text), logTimeText().height(timeWidth, time));
        lines.append(
            {height, first ? S::blockGap : S::logLineGap, [=](QPainter &painter, QPointF at) {
                 if (first)
                     labelText().draw(painter, at, S::rowLabelWidth, u"Log"_s);
                 logTimeText().draw(painter, at + QPointF(S::rowLabelWidth, 0), timeWidth, time);
                 logText().draw(painter, at + QPointF(textLeft, 0), textWidth, text);
             }});
        // The line standing for the notices left out follows notice from - 1: with `from` at 5, it
        // comes after notice 4. That notice must be one that is shown, as hidden ones never get
        // this far.
        if (left && i + 1 == left->from) {
            const QString gapLine = LogExcerpt::gapLine(left->count);
            lines.append({captionText().height(textWidth, gapLine), S::logLineGap,
                          [=](QPainter &painter, QPointF at) {
                              captionText().draw(painter, at + QPointF(textLeft, 0), textWidth,
                                                 gapLine);
                          }});
        }
    }
    return lines;
}

} // namespace

namespace ReportLayout {

QSizeF pageSize()
{
    // A4 is 595 by 842 points, at 72 to the inch.
    return QPageSize(QPageSize::A4).size(QPageSize::Point);
}

ReportPages make(const MissionRecord &record, const SafetySettings &settings, const Site &site)
{
    const QSizeF page = pageSize();
    // The content area stops contentBottom above the paper's lower edge, and the footer is placed
    // in from that same edge.
    ReportPages pages(QRectF(S::margin, S::margin, page.width() - 2 * S::margin,
                             page.height() - S::margin - S::contentBottom));
    const qreal width = pages.width();
    // One timing serves both the maps and the choice of moments, so a moment's second means the
    // same to each.
    const ReplayTiming timing = ReplayTiming::of(record);
    // Needed only while the pieces are built: their closures hold finished images, not this
    // object, so it may end with the function.
    ReportMaps maps(record, timing, settings, site);
    const qreal ratio = siteRatio(site);

    const Piece top = header(record, site, width);
    QList<Piece> rest{moments(record, maps, ReportMoments::of(record, timing, site), width, ratio),
                      snapshotAndRows(record, width)};
    rest.append(log(record, width));

    // The replay map takes the whole width, unless a little less would keep the report on
    // one page: then it gives up what it must, down to a share of its height.
    QSize mapSize = fitted(width, ratio);
    // Everything except the map, plus the gap above the map itself. The gap above the moments is
    // already in the sum, since the header comes before them.
    const qreal others = heightOnFirstPage(QList<Piece>{top} + rest) + S::blockGap;
    const qreal room = pages.pageHeight() - others;
    // With enough room the map keeps its full size. If even the smallest share would not fit,
    // shrinking could not save the page, so it keeps its full size then too. Between the two it
    // shrinks: for a map 340 high, room for 300 and a share of 0.8, the least is 272, so at a
    // ratio of 1.5 it becomes 450 by 300. Rounding down keeps it within the room.
    if (room < mapSize.height() && room >= mapSize.height() * S::smallestMapShare)
        mapSize = fitted(std::floor(room) * ratio, ratio);

    QList<Piece> pieces{top, replayMap(maps, mapSize, width)};
    pieces.append(rest);
    // The order of placing is the order on paper; the gap is passed separately because it falls
    // away for a piece that starts a page.
    for (const Piece &piece : std::as_const(pieces))
        pages.place(piece.height, piece.gap, piece.paint);
    return pages;
}

// Expects a painter scaled to points with its origin at the paper's corner, as the footer does;
// neither takes part in the placing of pieces.
void paintSimulatedMark(QPainter &painter)
{
    const QSizeF page = pageSize();
    const ReportText mark{S::text(S::markSize, Weight::semibold), SB::caution};
    mark.drawCentred(painter, QPointF(page.width() / 2, S::markTop), ReportTexts::simulatedMark());
}

void paintFooter(QPainter &painter, const MissionRecord &record, int index, int count)
{
    const QSizeF page = pageSize();
    // Measured up from the paper's lower edge, so the footer stays in place however full the page
    // is.
    const qreal top = page.height() - S::footerTop;
    const qreal width = page.width() - 2 * S::margin;
    drawRule(painter, QPointF(S::margin, page.height() - S::footerRule), width);
    const ReportText footer{S::text(S::footerSize), SB::muted};
    footer.draw(painter, QPointF(S::margin, top), width, TextBounds::name(record.id));
    footer.drawCentred(painter, QPointF(page.width() / 2, top), ReportTexts::madeWith());
    // `index` counts from zero and the printed number from one: index 0 of 3 pages is passed on as
    // 1 and 3.
    footer.drawRightAligned(painter, QPointF(page.width() - S::margin, top),
                            ReportTexts::pageNumber(index + 1, count));
}

} // namespace ReportLayout
