/*
 * Writes a mission as a PDF or a CSV along one path: check the target, make the whole content in
 * memory, then replace the file. A failure at either end comes back as a sentence naming the file,
 * and an empty optional means success. The PDF's pages arrive already laid out and are only
 * painted here.
 */
#include "report/IncidentReport.h"

#include "report/ReplayCsv.h"
#include "report/ReportLayout.h"
#include "report/ReportStyle.h"
#include "report/ReportTarget.h"
#include "report/ReportTexts.h"
#include "screens/common/RecordTexts.h"
#include "store/AtomicFile.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

using namespace Qt::Literals::StringLiterals;

namespace {

QString cantWrite(const QString &path, const QString &reason)
{
    return u"can't write %1: %2"_s.arg(path, reason);
}

// The target is looked at before anything is made for it, a PDF being seconds of work.
std::optional<QString> refusal(const QString &path)
{
    if (const std::optional<QString> problem = ReportTarget::problem(path))
        return cantWrite(path, *problem);
    return std::nullopt;
}

std::optional<QString> replace(const QString &path, const QByteArray &bytes)
{
    if (const std::optional<QString> failure = AtomicFile::replace(path, bytes, AtomicFile::Access::asBefore))
        return cantWrite(path, *failure);
    return std::nullopt;
}

// The PDF's bytes, made in memory so that the file is written in one piece.
QByteArray pdf(const MissionRecord &record, const SafetySettings &settings)
{
    const ReportPages pages = ReportLayout::make(record, settings, Site::demo());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // No margins here, since the layout measures from the paper's corner and keeps margins of its
    // own. Page size and margins are set before the painter begins, because that opens the first
    // page.
    writer.setPageMargins(QMarginsF());
    writer.setResolution(ReportStyle::dotsPerInch);
    writer.setTitle(ReportTexts::title() + u" \u2014 "_s + rawValue(record.outcome).toString()
                    + u" \u2014 "_s + RecordTexts::eyebrow(record));
    writer.setCreator(ReportTexts::madeWith());

    QPainter painter(&writer);
    // Laid out in points; the writer counts in its own dots.
    const qreal dotsPerPoint = ReportStyle::dotsPerInch / ReportStyle::pointsPerInch;
    for (int page = 0; page < pages.count(); ++page) {
        // The first page is already open; calling newPage() for it too would put a blank sheet in
        // front.
        if (page > 0)
            writer.newPage();
        // Saved and restored around each page, or the scales would multiply and the second page
        // come out too large.
        painter.save();
        painter.scale(dotsPerPoint, dotsPerPoint);
        painter.setRenderHint(QPainter::Antialiasing);
        pages.paint(painter, page);
        // Painted after the content, so that the mark lies on top of it.
        if (record.simulated)
            ReportLayout::paintSimulatedMark(painter);
        ReportLayout::paintFooter(painter, record, page, pages.count());
        painter.restore();
    }
    // Ending the painter writes the closing parts of the PDF; the buffer is complete only after
    // this.
    painter.end();
    return buffer.data();
}

} // namespace

namespace IncidentReport {

std::optional<QString> writePdf(const MissionRecord &record, const SafetySettings &settings,
                                const QString &path)
{
    if (const std::optional<QString> refused = refusal(path))
        return refused;
    return replace(path, pdf(record, settings));
}

std::optional<QString> writeCsv(const MissionRecord &record, const QString &path)
{
    if (const std::optional<QString> refused = refusal(path))
        return refused;
    return replace(path, ReplayCsv::text(record));
}

QString suggestedFileName(const MissionRecord &record)
{
    // A dash parts hours and minutes because Windows bars colons from file names. Two missions
    // begun in the same minute get the same name.
    return u"Corvane incident "_s + record.start.toLocalTime().toString(u"yyyy-MM-dd HH-mm"_s)
           + u".pdf"_s;
}

} // namespace IncidentReport
