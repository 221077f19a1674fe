#pragma once

#include "Decoded.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdio>
#include <cstdlib>

// What a decoder accepts must survive being written and read back unchanged: the app writes
// back the files it read, and the server answers with what it decoded. A document that reads
// once but not twice would be lost on the next start. Aborts, so libFuzzer keeps the input.
template <typename Decode, typename Encode>
void checkRoundTrip(QByteArrayView input, Decode decode, Encode encode)
{
    const auto first = decode(input);
    if (!first) {
        if (first.error().description().isEmpty()) {
            std::fputs("a failed decode gave no reason\n", stderr);
            std::abort();
        }
        return;
    }
    const QByteArray written = encode(first.value());
    const auto second = decode(QByteArrayView(written));
    if (!second) {
        std::fprintf(stderr, "what was read does not read back: %s\nwritten: %s\n",
                     qPrintable(second.error().description()), written.constData());
        std::abort();
    }
    if (!(second.value() == first.value())) {
        std::fprintf(stderr, "what was read reads back different\nwritten: %s\n",
                     written.constData());
        std::abort();
    }
}

// The bytes libFuzzer hands over, without a copy.
inline QByteArrayView fuzzInput(const uint8_t *data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size));
}
