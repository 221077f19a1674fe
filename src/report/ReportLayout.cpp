#include "report/ReportLayout.h"

#include "design/LocaleFormat.h"
#include "design/SB.h"
#include "model/Outcome.h"
#include "model/ReplayTiming.h"
#include "report/ReportMaps.h"
#include "report/ReportMoments.h"
#include "report/ReportSnapshot.h"
#include "report/ReportStyle.h"
#include "report/ReportText.h"
#include "report/ReportTexts.h"
#include "screens/common/RecordTexts.h"

#include <QPageSize>
#include <QPainter>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using SBFont::Weight;

namespace {

namespace S = ReportStyle;

ReportText eyebrowText()
{
    return {S::text(S::eyebrowSize, Weight::semibold), SB::muted};
}
ReportText headlineText()
{
    return {S::display(S::headlineSize), SB::ink};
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
    return QSize(w, int(std::floor(w / ratio)));
}

// The demo site's, for a site without an area, which has no ratio of its own.
constexpr qreal fallbackAspectRatio = 1.5;

qreal siteRatio(const Site &site)
{
    return site.size.y > 0 && site.size.x > 0 ? site.size.x / site.size.y : fallbackAspectRatio;
}

void placeHeader(ReportPages &pages, const MissionRecord &record)
{
    const QString eyebrow = RecordTexts::eyebrow(record);
    const QString headline = rawValue(record.outcome).toString();
    const qreal width = pages.width();
    const qreal eyebrowHeight = eyebrowText().height(width, eyebrow);
    const qreal headlineHeight = headlineText().height(width, headline);
    const qreal height = eyebrowHeight + S::headlineGap + headlineHeight + S::ruleGap;
    pages.place(height, 0, [=](QPainter &painter, QPointF at) {
        eyebrowText().draw(painter, at, width, eyebrow);
        const QPointF headlineAt = at + QPointF(0, eyebrowHeight + S::headlineGap);
        headlineText().draw(painter, headlineAt, width, headline);
        drawRule(painter, at + QPointF(0, height), width);
    });
}

void placeImage(ReportPages &pages, const QImage &image, qreal gap)
{
    const QSizeF size = image.deviceIndependentSize();
    pages.place(size.height(), gap, [image, size](QPainter &painter, QPointF at) {
        painter.drawImage(QRectF(at, size), image);
    });
}

void placeMoments(ReportPages &pages, const MissionRecord &record, ReportMaps &maps,
                  const std::array<ReportMoment, 4> &moments, qreal ratio)
{
    const qreal slot = (pages.width() - S::momentGap * (S::momentCount - 1)) / S::momentCount;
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
        captionHeight = std::max(captionHeight, momentTitleText().height(slot, one.title)
                                                    + captionText().height(slot, one.time));
        shown.append(std::move(one));
    }
    const qreal mapHeight = shown.front().map.deviceIndependentSize().height();
    const qreal height = mapHeight + S::momentCaptionGap + captionHeight;
    pages.place(height, S::blockGap, [=](QPainter &painter, QPointF at) {
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QPointF slotAt = at + QPointF(i * (slot + S::momentGap), 0);
            painter.drawImage(QRectF(slotAt, shown[i].map.deviceIndependentSize()), shown[i].map);
            QPointF textAt = slotAt + QPointF(0, mapHeight + S::momentCaptionGap);
            textAt.ry() += momentTitleText().draw(painter, textAt, slot, shown[i].title);
            captionText().draw(painter, textAt, slot, shown[i].time);
        }
    });
}

void placeSnapshotAndRows(ReportPages &pages, const MissionRecord &record)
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
        for (const QString &note : ReportTexts::flightNotes(record))
            rows.append({QString(), note});
    }
    const qreal rowsLeft = snapshotSize.width() + S::columnGap;
    const qreal valueWidth = pages.width() - rowsLeft - S::rowLabelWidth;
    qreal rowsHeight = 0;
    for (const auto &[label, value] : std::as_const(rows))
        rowsHeight += valueText().height(valueWidth, value) + S::rowGap;

    pages.place(
        std::max(snapshotBlock, rowsHeight), S::blockGap, [=](QPainter &painter, QPointF at) {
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
        });
}

void placeLog(ReportPages &pages, const MissionRecord &record)
{
    const qreal textLeft = S::rowLabelWidth + S::logTimeWidth;
    const qreal textWidth = pages.width() - textLeft;
    bool first = true;
    for (const Notice &notice : record.notices) {
        const QString time = LocaleFormat::timeWithSeconds(notice.time);
        const QString text = notice.text;
        const qreal height = std::max(logText().height(textWidth, text),
                                      logTimeText().height(S::logTimeWidth, time));
        const qreal gap = first ? S::blockGap : S::logLineGap;
        pages.place(height, gap, [=](QPainter &painter, QPointF at) {
            if (first)
                labelText().draw(painter, at, S::rowLabelWidth, u"Log"_s);
            logTimeText().draw(painter, at + QPointF(S::rowLabelWidth, 0), S::logTimeWidth, time);
            logText().draw(painter, at + QPointF(textLeft, 0), textWidth, text);
        });
        first = false;
    }
}

} // namespace

namespace ReportLayout {

QSizeF pageSize()
{
    return QPageSize(QPageSize::A4).size(QPageSize::Point);
}

ReportPages make(const MissionRecord &record, const Settings &settings, const Site &site)
{
    const QSizeF page = pageSize();
    ReportPages pages(QRectF(S::margin, S::margin, page.width() - 2 * S::margin,
                             page.height() - S::margin - S::contentBottom));
    const ReplayTiming timing = ReplayTiming::of(record);
    ReportMaps maps(record, timing, settings, site);
    const qreal ratio = siteRatio(site);

    placeHeader(pages, record);
    placeImage(pages, maps.replay(fitted(pages.width(), ratio)), S::blockGap);
    placeMoments(pages, record, maps, ReportMoments::of(record, timing, site), ratio);
    placeSnapshotAndRows(pages, record);
    placeLog(pages, record);
    return pages;
}

void paintFooter(QPainter &painter, const MissionRecord &record, int index, int count)
{
    const QSizeF page = pageSize();
    const qreal top = page.height() - S::footerTop;
    const qreal width = page.width() - 2 * S::margin;
    drawRule(painter, QPointF(S::margin, page.height() - S::footerRule), width);
    const ReportText footer{S::text(S::footerSize), SB::muted};
    footer.draw(painter, QPointF(S::margin, top), width, record.id);
    footer.drawCentred(painter, QPointF(page.width() / 2, top), ReportTexts::madeWith());
    footer.drawRightAligned(painter, QPointF(page.width() - S::margin, top),
                            ReportTexts::pageNumber(index + 1, count));
}

} // namespace ReportLayout
