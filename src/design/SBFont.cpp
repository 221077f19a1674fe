#include "design/SBFont.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QResource>
#include <QScreen>
#include <QThreadPool>

#include <future>

using namespace Qt::Literals::StringLiterals;

namespace SBFont {

namespace {

enum class Cut { text, display };

struct Face {
    Cut cut;
    QFont::Weight weight;
    qreal size;
    qreal dpi;

    friend bool operator==(const Face &, const Face &) = default;
};

size_t qHash(const Face &face, size_t seed = 0)
{
    return qHashMulti(seed, static_cast<int>(face.cut), static_cast<int>(face.weight), face.size,
                      face.dpi);
}

// Qt turns points into pixels with the screen's logical DPI; dividing it out again keeps a
// design point at one logical pixel whatever that DPI is.
qreal logicalDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

QFont make(const Face &face)
{
    QFont font(face.cut == Cut::text ? u"Inter"_s : u"Inter Display"_s);
    font.setWeight(face.weight);
    // A point size, as setPixelSize() takes whole numbers only: the request keeps the design's
    // half sizes, even though Qt 6.4's font database still draws them at the nearest whole pixel.
    font.setPointSizeF(face.size * 72.0 / face.dpi);
    // Hinting snaps outlines and advances to the pixel grid, which makes text wider and lumpier
    // than the unhinted shapes the design was drawn with.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

std::future<void> &pendingRegistration()
{
    static std::future<void> pending;
    return pending;
}

// A face resolved before its file is registered would stay resolved to a stand-in, so every
// font waits for a registration still running.
void awaitRegistration()
{
    if (std::future<void> &pending = pendingRegistration(); pending.valid())
        pending.get();
}

// Text is laid out on every paint; handing out one shared QFont per face keeps the font
// engine it has resolved instead of looking it up again.
QFont cached(Cut cut, QFont::Weight weight, qreal size)
{
    awaitRegistration();
    static QHash<Face, QFont> fonts;
    const Face face{cut, weight, size, logicalDpi()};
    auto found = fonts.constFind(face);
    if (found == fonts.cend())
        found = fonts.insert(face, make(face));
    return *found;
}

void addFont(const QString &file)
{
    // A font compiled into the app is handed over where it lies rather than copied to the heap
    // first; FreeType then reads only the parts of it that are used.
    if (const QResource compiledIn(file);
        compiledIn.isValid() && compiledIn.compressionAlgorithm() == QResource::NoCompression) {
        QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char *>(compiledIn.data()), compiledIn.size()));
        return;
    }
    QFontDatabase::addApplicationFont(file);
}

} // namespace

void registerBundled()
{
    registerFirstFolderWithFonts({u":/Fonts"_s, QDir::current().filePath(u"Resources/Fonts"_s)});
}

void registerBundledInBackground()
{
    // The working folder is read now: the worker must look where the app was started.
    const QStringList folders{u":/Fonts"_s, QDir::current().filePath(u"Resources/Fonts"_s)};
    auto done = std::make_shared<std::promise<void>>();
    pendingRegistration() = done->get_future();
    QThreadPool::globalInstance()->start([folders, done] {
        registerFirstFolderWithFonts(folders);
        done->set_value();
    });
}

QStringList registerFirstFolderWithFonts(const QStringList &folders)
{
    for (const QString &folder : folders) {
        QStringList files;
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &entry : entries) {
            if (entry.suffix() == "ttf"_L1)
                files.append(entry.filePath());
        }
        if (files.isEmpty())
            continue;
        for (const QString &file : std::as_const(files))
            addFont(file);
        return files;
    }
    return {};
}

QFont text(qreal size, Weight weight)
{
    switch (weight) {
    case Weight::semibold:
    case Weight::bold: return cached(Cut::text, QFont::DemiBold, size);
    case Weight::medium: return cached(Cut::text, QFont::Medium, size);
    case Weight::regular: break;
    }
    return cached(Cut::text, QFont::Normal, size);
}

QFont display(qreal size, Weight weight)
{
    return cached(Cut::display, weight == Weight::semibold ? QFont::DemiBold : QFont::Medium, size);
}

QFont tracked(QFont font, qreal tracking)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

} // namespace SBFont
