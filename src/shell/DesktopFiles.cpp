/*
 * Passes saved files to the desktop by URL or by a D-Bus call. showInFolder() sends the call and
 * returns; its outcome comes back through one closure, which opens the folder if the call could
 * not be made or failed, then reports to the caller.
 */
#include "shell/DesktopFiles.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

void openFolder(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace

namespace DesktopFiles {

void open(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void showInFolder(const QString &path, QObject *context, std::function<void(Shown)> done)
{
    // Holds `path` and `done` by value, because the answer arrives after showInFolder() has
    // returned.
    const auto finish = [path, done](Shown shown) {
        if (shown == Shown::folderOpened)
            openFolder(path);
        if (done)
            done(shown);
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Here `done` runs before showInFolder() returns, so callers must be ready for it at once.
        finish(Shown::folderOpened);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s,
        u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
    // The startup id lets the file manager's window take the focus where the desktop allows.
    call << QStringList{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString()}
         << QString::fromLocal8Bit(qgetenv("XDG_ACTIVATION_TOKEN"));
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    // `context` is both the watcher's parent and the receiver, so it must not be null: without a
    // receiver the connection fails and `done` is never called.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [finish](QDBusPendingCallWatcher *answered) {
                         answered->deleteLater();
                         finish(answered->isError() ? Shown::folderOpened
                                                    : Shown::inFileManager);
                     });
}

} // namespace DesktopFiles
