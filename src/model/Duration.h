#pragma once

#include <QString>

// "m:ss" of a duration in seconds, rounded to the nearest second (halves away from zero).
// There is no hours field: 3600 s reads 60:00. A span of a day or more, which nothing the app
// times lasts, or a value that is not finite, reads "—".
QString mmss(double seconds);
