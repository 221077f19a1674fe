#pragma once

#include "model/Decoded.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cstdio>
#include <cstdlib>
#include <optional>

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

// The model reads JSON with a parser of its own, which must take exactly the documents that
// QJsonDocument takes. Returns Qt's reading of the document, when it has one.
template <typename Decode>
std::optional<QJsonDocument> checkParsesLikeQt(QByteArrayView input, Decode decode)
{
    QJsonParseError error;
    QJsonDocument qt = QJsonDocument::fromJson(input.toByteArray(), &error);
    const auto ours = decode(input);
    const bool oursUnparsed =
        !ours && ours.error().path.isEmpty() && ours.error().reason.startsWith(u"not valid JSON");
    const bool qtUnparsed = error.error != QJsonParseError::NoError;
    if (oursUnparsed && !qtUnparsed)
        finding("the model refuses what Qt parses", ours.error().description().toUtf8());
    if (qtUnparsed && !oursUnparsed)
        finding("the model parses what Qt refuses", error.errorString().toUtf8());
    if (qtUnparsed)
        return std::nullopt;
    return qt;
}

// Beyond that, where Qt parses a document the model must read the same values from it as from
// Qt's own copy of it. Only for the file forms: on the wire, keys in snake and camel case can
// name the same field, and Qt writes keys in another order than they came. Only where Qt's copy
// reads back as itself: keys that differ by a leading byte-order mark leave Qt with duplicate
// keys, which it resolves one way and then another.
template <typename Decode>
void checkReadsLikeQt(QByteArrayView input, Decode decode)
{
    const std::optional<QJsonDocument> qt = checkParsesLikeQt(input, decode);
    if (!qt)
        return;
    const QByteArray copy = qt->toJson(QJsonDocument::Compact);
    if (QJsonDocument::fromJson(copy).toJson(QJsonDocument::Compact) != copy)
        return;
    const auto ours = decode(input);
    const auto again = decode(QByteArrayView(copy));
    if (bool(ours) != bool(again))
        finding("the model reads Qt's copy of the document differently", "copy: " + copy);
    if (ours && !(ours.value() == again.value()))
        finding("the model reads other values from Qt's copy of the document", "copy: " + copy);
}

// The bytes libFuzzer hands over, without a copy.
inline QByteArrayView fuzzInput(const uint8_t *data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size));
}
