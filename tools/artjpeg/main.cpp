// corvane-art-jpeg <input.png> <output.jpg> <quality 1-100>
//
// Opaque artwork is shipped as JPEG: it decodes in a fraction of a PNG's time and can be
// decoded straight at a half, a quarter or an eighth of its size for screens that need less.
// A picture with any transparency is refused, as JPEG would flatten it onto black.
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

bool hasTransparency(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return true;
        }
    }
    return false;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "corvane-art-jpeg: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool qualityOk = false;
    const int quality = args.size() == 4 ? args[3].toInt(&qualityOk) : 0;
    if (!qualityOk || quality < 1 || quality > 100)
        return fail(u"usage: corvane-art-jpeg <input.png> <output.jpg> <quality 1-100>"_s);

    const QImage picture(args[1]);
    if (picture.isNull())
        return fail(args[1] + u": not a readable picture"_s);
    if (hasTransparency(picture))
        return fail(args[1] + u": has transparent pixels; keep it as a PNG"_s);

    QImageWriter writer(args[2], "jpeg");
    writer.setQuality(quality);
    // Huffman tables fitted to the picture: a smaller file at no cost in quality.
    writer.setOptimizedWrite(true);
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32)))
        return fail(args[2] + u": "_s + writer.errorString());
    return 0;
}
