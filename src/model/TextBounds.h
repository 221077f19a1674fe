#pragma once

#include <QString>
#include <QStringView>

// How much of a text that comes from outside the app (a server, a file) is shown. Such a text
// can be of any length, and laying it out, printing it or quoting it takes time in proportion:
// a label of 10 MB kept the History page shaping text for minutes. A cut text ends in "…".
namespace TextBounds {

// A visitor's label, a camera's or a site's name, a mission's id: a line of a list, the words
// of a headline.
inline constexpr qsizetype nameLength = 120;
// One line of a log.
inline constexpr qsizetype noticeLength = 500;
// Of a value quoted back in an error: enough to recognise it by.
inline constexpr qsizetype echoedLength = 80;

// At most `length` characters of `text`, the last of them "…" when it was longer. A character
// outside the Basic Multilingual Plane is never split.
QString cut(QStringView text, qsizetype length);
inline QString name(QStringView text)
{
    return cut(text, nameLength);
}
inline QString notice(QStringView text)
{
    return cut(text, noticeLength);
}

// A value someone else sent, as an error sentence quotes it: its first echoedLength characters
// ("…" after them when there were more), with control characters written out as escapes
// ("\n", "\t", "\u001b"), so that the sentence stays one line and shows what was sent.
QString echoed(QStringView text);

} // namespace TextBounds
