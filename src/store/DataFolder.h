#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The folder "Corvane" in the user's data folder (XDG_DATA_HOME, else ~/.local/share), where
// the settings, the history and the pairing live. It is its user's alone: the folder is 0700
// and every file the app writes in it 0600. Reading and writing are silent on failure: the app
// keeps working from memory.
namespace DataFolder {

// Created on demand, with its parents; a failure shows up as a failed read or write. A folder
// left open to others by an earlier version is closed, its files with it.
QString path();
// The file of that name in the folder.
QString filePath(const QString &fileName);

std::optional<QByteArray> read(const QString &fileName);
// Replaces the file at that path atomically, 0600 from its first byte: a crash, a kill or a full
// disk during the write leaves the previous file whole.
bool replace(const QString &filePath, const QByteArray &bytes);
// Removes the file of that name; true when it is gone.
bool remove(const QString &fileName);

// Removes what saves that never finished (the app killed as it wrote) left in the folder: their
// temporary files older than a minute at `now`, by the wall clock the files are stamped with.
void removeLeftovers(const QDateTime &now);

} // namespace DataFolder
