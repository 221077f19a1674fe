#pragma once

#include "model/Decoded.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QString>

#include <cstdio>
#include <cstdlib>

// Each check aborts on a finding, so libFuzzer keeps the input.

[[noreturn]] inline void finding(const char *what, const QByteArray &detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.constData());
    std::abort();
}

// What a decoder accepts must survive being written and read back unchanged: the app writes
// back the files it read, and the server answers with what it decoded. A document that reads
// once but not twice would be lost on the next start.
template <typename Decode, typename Encode>
void checkRoundTrip(QByteArrayView input, Decode decode, Encode encode)
{
    const auto first = decode(input);
    if (!first) {
        if (first.error().description().isEmpty())
            finding("a failed decode gave no reason", input.toByteArray());
        return;
    }
    const QByteArray written = encode(first.value());
    const auto second = decode(QByteArrayView(written));
    if (!second) {
        finding("what was read does not read back",
                second.error().description().toUtf8() + "\nwritten: " + written);
    }
    if (!(second.value() == first.value()))
        finding("what was read reads back different", "written: " + written);
}

// Where Qt parses a document that the model reads, the model must read the same values from
// Qt's own copy of it: another parser's reading of the same bytes. Only for the file forms: on
// the wire, keys in snake and camel case can name the same field, and Qt writes keys in another
// order than they came. Only where Qt's copy reads back as itself (keys that differ by a
// leading byte-order mark leave Qt with duplicate keys, which it resolves one way and then
// another), and only without a byte-order mark inside the document, which Qt drops at the start
// of a text and the model keeps.
template <typename Decode>
void checkReadsLikeQt(QByteArrayView input, Decode decode)
{
    const auto ours = decode(input);
    const QByteArrayView mark = "\xEF\xBB\xBF";
    if (!ours || input.sliced(input.startsWith(mark) ? mark.size() : 0).contains(mark))
        return;
    QJsonParseError error;
    const QJsonDocument qt = QJsonDocument::fromJson(input.toByteArray(), &error);
    // Qt refuses a few documents that strict JSON allows, numbers too small for a double.
    if (error.error != QJsonParseError::NoError)
        return;
    const QByteArray copy = qt.toJson(QJsonDocument::Compact);
    if (QJsonDocument::fromJson(copy).toJson(QJsonDocument::Compact) != copy)
        return;
    // Qt writes a large double as its digits in full ("92233720368054780000"), an integer past
    // 64 bits that strict readers, simdjson among them, refuse: that copy is no longer the
    // document the model read.
    static const QRegularExpression integerPast64Bits(QStringLiteral(R"([:\[,]-?\d{20,}[,\]}])"));
    if (integerPast64Bits.match(QString::fromUtf8(copy)).hasMatch())
        return;
    const auto again = decode(QByteArrayView(copy));
    if (!again)
        finding("the model refuses Qt's copy of a document it reads", "copy: " + copy);
    if (!(ours.value() == again.value()))
        finding("the model reads other values from Qt's copy of the document", "copy: " + copy);
}

// The bytes libFuzzer hands over, without a copy.
inline QByteArrayView fuzzInput(const uint8_t *data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size));
}
