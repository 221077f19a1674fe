#include "store/BrokenFileKeeper.h"

#include "store/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace BrokenFileKeeper {

namespace {

// More breakages of one file within one second than this are not kept: something is rewriting
// the file in a loop, and the copies already hold what it had.
constexpr int namesTriedPerSecond = 100;

struct Copy {
    QString name;
    QString stamp;
    int number = 1;

    // Newest first: a later time, then a later suffix of the same time ("-10" after "-9").
    bool operator<(const Copy &other) const
    {
        return stamp != other.stamp ? stamp > other.stamp : number > other.number;
    }
};

QList<Copy> copiesOf(const QDir &folder, const QString &fileName)
{
    const QRegularExpression pattern(u"^"_s + QRegularExpression::escape(fileName)
                                     + QRegularExpression::escape(copyMarker.toString())
                                     + uR"((\d{8}-\d{6})(?:-(\d+))?$)"_s);
    QList<Copy> copies;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch()) {
            const QString number = match.captured(2);
            copies.append({name, match.captured(1), number.isEmpty() ? 1 : number.toInt()});
        }
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

bool sameBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() == bytes.size() && file.readAll() == bytes;
}

// Creates the copy under the first free name: an existing copy is never written over.
std::optional<QString> writeCopy(const QDir &folder, const QString &fileName,
                                 const QByteArray &bytes, const QDateTime &foundAt)
{
    const QString base =
        fileName + copyMarker.toString() + foundAt.toLocalTime().toString(stampFormat);
    for (int number = 1; number <= namesTriedPerSecond; ++number) {
        const QString name = number == 1 ? base : base + u'-' + QString::number(number);
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (file.exists())
                continue;
            return std::nullopt;
        }
        // Private like the file it copies; on the disk before the fallback's save, which is
        // synced, can replace the original.
        if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0 || file.write(bytes) != bytes.size()
            || ::fdatasync(file.handle()) != 0) {
            file.remove();
            return std::nullopt;
        }
        return name;
    }
    return std::nullopt;
}

// The copy just kept stays even when the clock went back and its name looks older.
void removeOldCopies(const QDir &folder, const QString &fileName, const QString &kept)
{
    int others = 0;
    for (const Copy &copy : copiesOf(folder, fileName)) {
        if (copy.name != kept && ++others >= keptCopies)
            QFile::remove(folder.filePath(copy.name));
    }
}

void say(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stderr);
}

} // namespace

void keep(const QString &fileName, const QByteArray &bytes, const QDateTime &foundAt)
{
    const QDir folder(DataFolder::path());
    const QList<Copy> copies = copiesOf(folder, fileName);
    std::optional<QString> kept;
    if (!copies.isEmpty() && sameBytes(folder.filePath(copies.first().name), bytes))
        kept = copies.first().name;
    else
        kept = writeCopy(folder, fileName, bytes, foundAt);

    if (!kept) {
        say(u"%1 could not be read; no copy of it could be kept"_s.arg(fileName));
        return;
    }
    removeOldCopies(folder, fileName, *kept);
    say(u"%1 could not be read; kept as %2"_s.arg(fileName, *kept));
}

} // namespace BrokenFileKeeper
