/*
 * Converts keys by their letters alone, with no list of known names, so a round trip can lose
 * detail: "a__b" becomes "aB", which comes back as "a_b".
 */
#include "model/KeyCase.h"

#include <QList>

QString camelFromSnake(const QString &key)
{
    const qsizetype first = [&] {
        qsizetype i = 0;
        while (i < key.size() && key[i] == u'_')
            ++i;
        return i;
    }();
    // Empty or all underscores: there is no word to convert, and the steps below rely on at least
    // one.
    if (first == key.size())
        return key;
    qsizetype last = key.size() - 1;
    while (last > first && key[last] == u'_')
        --last;

    const QStringView core = QStringView(key).mid(first, last - first + 1);
    const QList<QStringView> words = core.split(u'_', Qt::SkipEmptyParts);
    // Keeps a key that is already camel case, such as "windKmh", from being lower-cased.
    if (words.size() == 1)
        return key;

    QString joined = words.front().toString().toLower();
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QStringView word = words[i];
        joined += word.left(1).toString().toUpper();
        joined += word.mid(1).toString().toLower();
    }
    return key.left(first) + joined + key.mid(last + 1);
}

QString snakeFromCamel(QStringView key)
{
    QString snake;
    snake.reserve(key.size() + 4);
    for (const QChar c : key) {
        if (c.isUpper()) {
            // A leading capital gets no underscore: "WindKmh" gives "wind_kmh".
            if (!snake.isEmpty())
                snake += u'_';
            snake += c.toLower();
        } else {
            snake += c;
        }
    }
    return snake;
}
