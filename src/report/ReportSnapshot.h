#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The camera's still for the report: the artwork cut to fill the frame, centred, with rounded
// corners on the page's white, at the page's resolution; the artwork's placeholder fill when
// there is no such picture. Its device-independent size is its size on the page, in points.
namespace ReportSnapshot {

QImage image(const QString &artName, QSize sizePt);

} // namespace ReportSnapshot
