#include "model/Notice.h"

Notice Notice::make(QString text, Level level, QDateTime time)
{
    return Notice{QUuid::createUuid(), std::move(time), std::move(text), level};
}

QStringView rawValue(Notice::Level level)
{
    switch (level) {
    case Notice::Level::info: return u"info";
    case Notice::Level::good: return u"good";
    case Notice::Level::caution: return u"caution";
    case Notice::Level::alert: return u"alert";
    }
    return {};
}
