#pragma once

#include "model/KeptSettings.h"
#include "model/LiveState.h"

#include <QList>
#include <QString>

// The file in corvane-server's data folder that keeps its settings, their revision and whether
// it is armed, so that a restart keeps them: "settings.json", in the wire form of the app API.
class KeptFile {
public:
    static constexpr QStringView fileName = u"settings.json";

    explicit KeptFile(QString folder);

    QString path() const;
    // What the file holds, a missing member taking its default; the defaults when there is no
    // file. A file that cannot be read, or holds settings the server would refuse for a site
    // with these cameras, is moved aside as "settings.json.broken-yyyyMMdd-HHmmss" (local
    // time), told in one line on stderr, and the defaults are used.
    KeptSettings load(const QList<CameraInfo> &cameras) const;
    // Replaces the file atomically, making the folder when it is missing: a crash or a full disk
    // during the write leaves the last file whole. A failure is told in one line on stderr.
    bool save(const KeptSettings &kept) const;

private:
    QString m_folder;
};
