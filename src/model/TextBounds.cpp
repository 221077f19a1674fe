#include "model/TextBounds.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QChar ellipsis = u'\u2026';

// Where a text cut to at most `length` units ends, without parting a surrogate pair.
qsizetype cutAt(QStringView text, qsizetype length)
{
    if (length > 0 && text[length - 1].isHighSurrogate())
        --length;
    return length;
}

bool isControl(char16_t c)
{
    // C0, DEL and C1, and the two separators that end a line as well.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

} // namespace

namespace TextBounds {

QString cut(QStringView text, qsizetype length)
{
    if (text.size() <= length)
        return text.toString();
    if (length <= 0)
        return {};
    return text.first(cutAt(text, length - 1)).toString() + ellipsis;
}

QString echoed(QStringView text)
{
    const bool whole = text.size() <= echoedLength;
    const QStringView shown = whole ? text : text.first(cutAt(text, echoedLength));
    QString out;
    out.reserve(shown.size() + 1);
    for (const QChar c : shown) {
        const char16_t unit = c.unicode();
        if (!isControl(unit)) {
            out += c;
            continue;
        }
        switch (unit) {
        case u'\n': out += u"\\n"_s; break;
        case u'\r': out += u"\\r"_s; break;
        case u'\t': out += u"\\t"_s; break;
        default: out += u"\\u%1"_s.arg(uint(unit), 4, 16, QChar(u'0'));
        }
    }
    if (!whole)
        out += ellipsis;
    return out;
}

} // namespace TextBounds
