#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The folder "Corvane" in the user's data folder (XDG_DATA_HOME, else ~/.local/share), where
// the settings and the history live. Reading and writing are silent on failure: the app
// keeps working from memory.
namespace DataFolder {

// Created on demand, with its parents; a failure shows up as a failed read or write.
QString path();

std::optional<QByteArray> read(const QString &fileName);
// Replaces the file atomically: a crash, a kill or a full disk during the write leaves the
// previous file whole.
bool write(const QString &fileName, const QByteArray &bytes);

} // namespace DataFolder
