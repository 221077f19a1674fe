#include "Art.h"

#include <QDir>
#include <QHash>
#include <QImageReader>

using namespace Qt::Literals::StringLiterals;

namespace Art {

namespace {

// Names arrive from the server as well as from the app, and are joined to a folder path; only
// a bare file name keeps the lookup inside the artwork folders.
bool isBareName(const QString &name) {
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/')
           && !name.contains(u'\\') && !name.contains(".."_L1) && !QDir::isAbsolutePath(name);
}

// The files a name may be in, in the order they are tried.
QStringList candidates(const QString &name) {
    QStringList paths;
    for (const QString &folder : {u":/Art"_s, QDir::current().filePath(u"Resources/Art"_s)}) {
        for (const QLatin1StringView extension : {"png"_L1, "jpg"_L1})
            paths << folder + u'/' + name + u'.' + extension;
    }
    return paths;
}

QImage load(const QString &name) {
    for (const QString &path : candidates(name)) {
        if (QImage found(path); !found.isNull())
            return found;
    }
    return {};
}

QSize headerSize(const QString &name) {
    for (const QString &path : candidates(name)) {
        if (const QSize found = QImageReader(path).size(); !found.isEmpty())
            return found;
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

QSize size(const QString &name) {
    static QHash<QString, QSize> sizes;
    if (const auto hit = cache().constFind(name); hit != cache().cend())
        return hit->size();
    if (const auto hit = sizes.constFind(name); hit != sizes.cend())
        return *hit;
    if (!isBareName(name))
        return {};
    const QSize found = headerSize(name);
    if (!found.isEmpty())
        sizes.insert(name, found);
    return found;
}

qsizetype cachedBytes() {
    qsizetype bytes = 0;
    for (const QImage &picture : std::as_const(cache()))
        bytes += picture.sizeInBytes();
    return bytes;
}

} // namespace Art
