#include "Art.h"

#include <QDir>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace Art {

namespace {

// Names arrive from the server as well as from the app, and are joined to a folder path; only
// a bare file name keeps the lookup inside the artwork folders.
bool isBareName(const QString &name) {
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/')
           && !name.contains(u'\\') && !name.contains(".."_L1) && !QDir::isAbsolutePath(name);
}

QImage load(const QString &name) {
    const QString folders[] = {u":/Art"_s, QDir::current().filePath(u"Resources/Art"_s)};
    for (const QString &folder : folders) {
        for (const QLatin1StringView extension : {"png"_L1, "jpg"_L1}) {
            QImage found;
            if (found.load(folder + u'/' + name + u'.' + extension))
                return found;
        }
    }
    return {};
}

QHash<QString, QImage> &cache() {
    static QHash<QString, QImage> pictures;
    return pictures;
}

} // namespace

QImage image(const QString &name) {
    QHash<QString, QImage> &cache = Art::cache();
    if (const auto hit = cache.constFind(name); hit != cache.cend())
        return *hit;
    if (!isBareName(name))
        return {};
    QImage found = load(name);
    if (!found.isNull())
        cache.insert(name, found);
    return found;
}

qsizetype cachedBytes() {
    qsizetype bytes = 0;
    for (const QImage &picture : std::as_const(cache()))
        bytes += picture.sizeInBytes();
    return bytes;
}

} // namespace Art
