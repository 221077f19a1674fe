/*
 * Builds log lines with `by` absent, moving text and time in.
 */
#include "model/Notice.h"

Notice Notice::make(QString text, Level level, QDateTime time)
{
    return Notice{QUuid::createUuid(), std::move(time), std::move(text), level, std::nullopt};
}
