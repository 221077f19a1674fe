#pragma once

#include <QString>

// "m:ss" of a duration in seconds, rounded to the nearest second (halves away from zero).
// There is no hours field: 3600 s reads 60:00. A value that is not finite or too large for a
// whole number of seconds reads "—".
QString mmss(double seconds);
