#pragma once

#include <QString>

#include <optional>

// What a mission's log shows when it is long: its oldest lines and its newest, and between
// them one line that counts the rest. A history may hold a log of any length (a file, a
// server), and every line shown is laid out; the first lines say how it began, the last how it
// ended. The history's detail and the incident report show the same.
namespace LogExcerpt {

inline constexpr qsizetype oldestShown = 100;
inline constexpr qsizetype newestShown = 400;

// The notices left out of a log: `count` of them, from the index `from` on.
struct Gap {
    qsizetype from = 0;
    qsizetype count = 0;
};

// Of a log of `notices` notices; none when every one is shown.
std::optional<Gap> gap(qsizetype notices);
// Whether the notice at `index` of a log of `notices` notices is shown.
bool shows(qsizetype index, qsizetype notices);
// "… and 9,500 more notices"
QString gapLine(qsizetype leftOut);

} // namespace LogExcerpt
