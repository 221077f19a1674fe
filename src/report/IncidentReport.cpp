#include "report/IncidentReport.h"

#include "report/ReplayCsv.h"
#include "report/ReportLayout.h"
#include "report/ReportStyle.h"
#include "report/ReportTexts.h"
#include "screens/common/RecordTexts.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace {

QString cantWrite(const QString &path, const QString &reason)
{
    return u"can't write %1: %2"_s.arg(path, reason);
}

// Unbuffered, so a short write (a full disk, a file-size limit) shows in write()'s result;
// through Qt's buffer the last of it fails unseen and commit() would keep a truncated file.
std::optional<QString> replace(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return cantWrite(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return cantWrite(path, reason);
    }
    if (!file.commit())
        return cantWrite(path, file.errorString());
    return std::nullopt;
}

// The PDF's bytes, made in memory so that the file is written in one piece.
QByteArray pdf(const MissionRecord &record, const Settings &settings)
{
    const ReportPages pages = ReportLayout::make(record, settings, Site::demo());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF());
    writer.setResolution(ReportStyle::dotsPerInch);
    writer.setTitle(ReportTexts::title() + u" \u2014 "_s + rawValue(record.outcome).toString()
                    + u" \u2014 "_s + RecordTexts::eyebrow(record));
    writer.setCreator(ReportTexts::madeWith());

    QPainter painter(&writer);
    // Laid out in points; the writer counts in its own dots.
    const qreal dotsPerPoint = ReportStyle::dotsPerInch / ReportStyle::pointsPerInch;
    for (int page = 0; page < pages.count(); ++page) {
        if (page > 0)
            writer.newPage();
        painter.save();
        painter.scale(dotsPerPoint, dotsPerPoint);
        painter.setRenderHint(QPainter::Antialiasing);
        pages.paint(painter, page);
        if (record.simulated)
            ReportLayout::paintSimulatedMark(painter);
        ReportLayout::paintFooter(painter, record, page, pages.count());
        painter.restore();
    }
    painter.end();
    return buffer.data();
}

} // namespace

namespace IncidentReport {

std::optional<QString> writePdf(const MissionRecord &record, const Settings &settings,
                                const QString &path)
{
    return replace(path, pdf(record, settings));
}

std::optional<QString> writeCsv(const MissionRecord &record, const QString &path)
{
    return replace(path, ReplayCsv::text(record));
}

QString suggestedFileName(const MissionRecord &record)
{
    return u"Corvane incident "_s + record.start.toLocalTime().toString(u"yyyy-MM-dd HH-mm"_s)
           + u".pdf"_s;
}

} // namespace IncidentReport
