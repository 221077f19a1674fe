// A stand-in for the desktop's file manager on a test's private session bus: it owns
// org.freedesktop.FileManager1 and prints each ShowItems call it gets as one line, "ShowItems",
// the startup id and the URIs, tab apart. In a process of its own, so the call the code under
// test makes is a real one across the bus. It prints "ready" once its name is on the bus.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QObject>
#include <QStringList>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

class FileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public Q_SLOTS:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        std::puts(qPrintable(u"ShowItems\t"_s + startupId + u'\t' + uris.join(u'\t')));
        std::fflush(stdout);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    FileManager manager;
    if (!bus.registerObject(u"/org/freedesktop/FileManager1"_s, &manager,
                            QDBusConnection::ExportAllSlots)
        || !bus.registerService(u"org.freedesktop.FileManager1"_s)) {
        std::fprintf(stderr, "fake file manager: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

#include "main.moc"
