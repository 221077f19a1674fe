#pragma once

#include "link/BoundedReply.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <algorithm>
#include <optional>
#include <utility>

class QNetworkReply;

// What one HTTP exchange came to, whichever client made it: the final answer's status and
// header fields and its body as bounded, or why there is none.
struct HttpAnswer {
    using Field = std::pair<QByteArray, QByteArray>;

    std::optional<int> status; // none when no answer came
    QList<Field> fields;
    QByteArray body;
    BoundedReply::Breach breach = BoundedReply::Breach::none;
    std::optional<QString> transportError; // the HTTP layer's own words, when it failed

    // What a finished reply of Qt's HTTP client came to. The bound holds the answer's body and
    // says whether it cut the request short, and for which of its bounds.
    static HttpAnswer of(QNetworkReply &reply, BoundedReply &bound);

    // Whether a field of that name came, in any letter case, with any value.
    bool has(QByteArrayView name) const
    {
        return std::any_of(fields.begin(), fields.end(), [name](const Field &f) {
            return QByteArrayView(f.first).compare(name, Qt::CaseInsensitive) == 0;
        });
    }

    // The value of the first field of that name, in any letter case; empty when absent.
    QByteArray field(QByteArrayView name) const
    {
        for (const auto &[key, value] : fields) {
            if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
};
