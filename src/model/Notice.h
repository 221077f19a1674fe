#pragma once

#include "model/EnumCases.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

// One line of the activity log.
struct Notice {
    enum class Level { info, good, caution, alert };

    QUuid id;
    QDateTime time;
    QString text;
    Level level = Level::info;
    // The paired computer whose command the line records, as corvane names it; absent for
    // everything else (and in demo mode).
    std::optional<QString> by;

    // A new line of the log: a fresh random id, stamped with the given moment.
    static Notice make(QString text, Level level, QDateTime time);

    friend bool operator==(const Notice &, const Notice &) = default;
};

template <>
struct EnumCases<Notice::Level> {
    static constexpr std::array<EnumCase<Notice::Level>, 4> rows{{
        {Notice::Level::info, u"info"},
        {Notice::Level::good, u"good"},
        {Notice::Level::caution, u"caution"},
        {Notice::Level::alert, u"alert"},
    }};
};
