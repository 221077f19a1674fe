#include "KeptFile.h"

#include "ServerFolder.h"

#include "model/JsonCoding.h"
#include "model/SafetyRules.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// More broken files within one second than this are not kept apart: something rewrites the
// file in a loop.
constexpr int namesTriedPerSecond = 100;

void say(const QString &line)
{
    std::fputs(qPrintable(u"corvane-server: "_s + line + u'\n'), stderr);
}

// The first free name of the file's broken copies for this moment.
QString brokenName(const QDir &folder, const QDateTime &foundAt)
{
    const QString base = KeptFile::fileName.toString() + u".broken-"_s
                         + foundAt.toLocalTime().toString(u"yyyyMMdd-HHmmss"_s);
    for (int number = 1; number <= namesTriedPerSecond; ++number) {
        const QString name = number == 1 ? base : base + u'-' + QString::number(number);
        if (!folder.exists(name))
            return name;
    }
    return {};
}

} // namespace

KeptFile::KeptFile(QString folder)
    : m_folder(std::move(folder))
{}

QString KeptFile::path() const
{
    return QDir(m_folder).filePath(fileName.toString());
}

KeptSettings KeptFile::load(const QList<CameraInfo> &cameras) const
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            say(u"%1 could not be opened (%2); starting from the defaults"_s.arg(
                path(), file.errorString()));
        return {};
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const Decoded<KeptSettings> kept = Json::decodeKeptSettings(bytes);
    // Settings the server would refuse over the API are not enforced from a file either.
    const std::optional<DecodeError> problem =
        kept ? SafetyRules::problem(kept.value().settings, cameras)
             : std::optional<DecodeError>(kept.error());
    if (!problem)
        return kept.value();

    // Moved rather than copied: the next save writes a new file in its place.
    const QDir folder(m_folder);
    const QString aside = brokenName(folder, QDateTime::currentDateTime());
    const QString why = problem->description();
    if (aside.isEmpty() || !QFile::rename(path(), folder.filePath(aside)))
        say(u"%1 could not be read (%2); starting from the defaults"_s.arg(path(), why));
    else
        say(u"%1 could not be read (%2); kept as %3, starting from the defaults"_s.arg(path(), why,
                                                                                       aside));
    return {};
}

bool KeptFile::save(const KeptSettings &kept) const
{
    const ServerFolder folder(m_folder);
    if (!folder.prepare()) {
        say(u"%1 could not be saved (its folder could not be made); the settings hold until "
            u"the server stops"_s.arg(path()));
        return false;
    }
    QString why;
    if (folder.write(fileName.toString(), Json::encode(kept), &why))
        return true;
    say(u"%1 could not be saved (%2); the settings hold until the server stops"_s.arg(path(), why));
    return false;
}
