#include "design/Art.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QThreadPool>

#include <array>
#include <future>
#include <memory>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace Art {

namespace {

// The fractions of its size a JPEG can be decoded at directly, the smallest first.
constexpr std::array reductions{8, 4, 2};

// Where a name's picture was found, read from the file's header.
struct Source {
    QString path;
    QByteArray format;
    QSize size;
};

// Names arrive from the server as well as from the app, and are joined to a folder path; only
// a bare file name keeps the lookup inside the artwork folders.
bool isBareName(const QString &name)
{
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/')
           && !name.contains(u'\\') && !name.contains(".."_L1) && !QDir::isAbsolutePath(name);
}

// A file that may hold a name's picture, and the format its extension names.
struct Candidate {
    QString path;
    QByteArray format;
};

// The files a name may be in that exist, in the order they are tried.
QList<Candidate> candidates(const QString &name)
{
    QList<Candidate> found;
    for (const QString &folder : {u":/Art"_s, QDir::current().filePath(u"Resources/Art"_s)}) {
        for (const QLatin1StringView extension : {"png"_L1, "jpg"_L1}) {
            QString path = folder + u'/' + name + u'.' + extension;
            if (QFileInfo::exists(path))
                found.append({std::move(path), QByteArray(extension.data(), extension.size())});
        }
    }
    return found;
}

// A reader told the format up front: left to guess, Qt loads every image plugin installed to
// ask each whether it reads the file, and the first screen waits for that.
std::unique_ptr<QImageReader> readerFor(const QString &path, const QByteArray &format)
{
    auto reader = std::make_unique<QImageReader>(path, format);
    reader->setAutoDetectImageFormat(false);
    return reader;
}

QImage load(const QString &name)
{
    for (const Candidate &candidate : candidates(name)) {
        if (QImage found = readerFor(candidate.path, candidate.format)->read(); !found.isNull())
            return found;
    }
    return {};
}

Source findSource(const QString &name)
{
    for (const Candidate &candidate : candidates(name)) {
        if (const QSize found = readerFor(candidate.path, candidate.format)->size();
            !found.isEmpty())
            return {candidate.path, candidate.format, found};
    }
    return {};
}

QSize reducedSize(QSize whole, int reduction)
{
    return {(whole.width() + reduction - 1) / reduction,
            (whole.height() + reduction - 1) / reduction};
}

// The largest reduction of a JPEG whose picture still covers `pixels`, or 1 for the whole
// picture.
int reductionFor(const Source &source, QSize pixels)
{
    if (source.format != "jpg" || pixels.isEmpty())
        return 1;
    for (const int reduction : reductions) {
        const QSize reduced = reducedSize(source.size, reduction);
        if (reduced.width() >= pixels.width() && reduced.height() >= pixels.height())
            return reduction;
    }
    return 1;
}

// The picture at `source`, a `reduction` of its size; null when it does not decode.
QImage decode(const Source &source, int reduction)
{
    const auto reader = readerFor(source.path, source.format);
    if (reduction > 1)
        reader->setScaledSize(reducedSize(source.size, reduction));
    return reader->read();
}

QHash<QString, QImage> &cache()
{
    static QHash<QString, QImage> pictures;
    return pictures;
}

QHash<std::pair<QString, int>, QImage> &reducedCache()
{
    static QHash<std::pair<QString, int>, QImage> pictures;
    return pictures;
}

// What a prefetch found on its worker: where the picture is, the reduction it chose and then
// the decoded picture, each handed over as soon as it is there.
struct Prefetched {
    struct Plan {
        Source source;
        int reduction = 1;
    };
    std::shared_future<Plan> plan;
    std::shared_future<QImage> picture;
};

// Prefetches by name, until someone takes their picture.
QHash<QString, Prefetched> &pending()
{
    static QHash<QString, Prefetched> prefetches;
    return prefetches;
}

// The prefetched picture of `name` at `reduction`, waiting for it if need be; null when there
// is none or it did not decode.
QImage takePending(const QString &name, int reduction)
{
    const auto found = pending().find(name);
    if (found == pending().end() || found->plan.get().reduction != reduction)
        return {};
    const QImage picture = found->picture.get();
    pending().erase(found);
    return picture;
}

const Source &source(const QString &name)
{
    static QHash<QString, Source> sources;
    static const Source none;
    if (const auto hit = sources.constFind(name); hit != sources.cend())
        return *hit;
    if (!isBareName(name))
        return none;
    const auto prefetched = pending().constFind(name);
    Source found =
        prefetched != pending().cend() ? prefetched->plan.get().source : findSource(name);
    if (found.size.isEmpty())
        return none;
    return *sources.insert(name, std::move(found));
}

} // namespace

QImage image(const QString &name)
{
    QHash<QString, QImage> &cache = Art::cache();
    if (const auto hit = cache.constFind(name); hit != cache.cend())
        return *hit;
    if (!isBareName(name))
        return {};
    QImage found = takePending(name, 1);
    if (found.isNull())
        found = load(name);
    if (!found.isNull())
        cache.insert(name, found);
    return found;
}

QImage image(const QString &name, QSize pixels)
{
    if (const auto hit = cache().constFind(name); hit != cache().cend())
        return *hit;
    const Source &found = source(name);
    const int reduction = reductionFor(found, pixels);
    if (reduction == 1)
        return image(name);

    const std::pair key{name, reduction};
    if (const auto hit = reducedCache().constFind(key); hit != reducedCache().cend())
        return *hit;
    QImage picture = takePending(name, reduction);
    if (picture.isNull())
        picture = decode(found, reduction);
    // A file that fails past its header is searched for again the usual way.
    if (picture.isNull())
        return image(name);
    reducedCache().insert(key, picture);
    return picture;
}

void prefetch(const QString &name, const PixelsFor &pixelsFor)
{
    if (cache().contains(name) || pending().contains(name) || !isBareName(name))
        return;
    for (auto it = reducedCache().keyBegin(); it != reducedCache().keyEnd(); ++it) {
        if (it->first == name)
            return;
    }
    // Even the header is read on the worker: reading it loads the image plugin, which the
    // first screen would otherwise wait for.
    auto plan = std::make_shared<std::promise<Prefetched::Plan>>();
    auto decoded = std::make_shared<std::promise<QImage>>();
    pending().insert(name, {plan->get_future().share(), decoded->get_future().share()});
    QThreadPool::globalInstance()->start([name, pixelsFor, plan, decoded] {
        const Source found = findSource(name);
        const int reduction = reductionFor(found, pixelsFor(found.size));
        plan->set_value({found, reduction});
        decoded->set_value(found.size.isEmpty() ? QImage() : decode(found, reduction));
    });
}

QSize size(const QString &name)
{
    if (const auto hit = cache().constFind(name); hit != cache().cend())
        return hit->size();
    return source(name).size;
}

qsizetype cachedBytes()
{
    qsizetype bytes = 0;
    for (const QImage &picture : std::as_const(cache()))
        bytes += picture.sizeInBytes();
    for (const QImage &picture : std::as_const(reducedCache()))
        bytes += picture.sizeInBytes();
    return bytes;
}

} // namespace Art
