#include "FirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Milliseconds since the kernel started this process.
double msSinceProcessStart()
{
    FILE *stat = std::fopen("/proc/self/stat", "r");
    unsigned long long startTicks = 0;
    if (stat) {
        // Field 22 is the start time in clock ticks after boot; the command name (field 2) may
        // hold spaces, so skip to the closing parenthesis first.
        char line[4096];
        const size_t read = std::fread(line, 1, sizeof line - 1, stat);
        line[read] = 0;
        std::fclose(stat);
        const char *p = std::strrchr(line, ')');
        for (int field = 2; p && field < 22; ++field)
            p = std::strchr(p + 1, ' ');
        if (p)
            startTicks = std::strtoull(p + 1, nullptr, 10);
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / sysconf(_SC_CLK_TCK);
}

[[noreturn]] void report(qint64 loadedArtBytes)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("first-paint-ms %.1f peak-rss-kib %ld loaded-art-bytes %lld\n",
                msSinceProcessStart(), usage.ru_maxrss, static_cast<long long>(loadedArtBytes));
    std::fflush(stdout);
    std::_Exit(0);
}

class Watcher : public QObject {
public:
    explicit Watcher(std::function<qint64()> loadedArtBytes)
        : m_loadedArtBytes(std::move(loadedArtBytes))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!m_seen && event->type() == QEvent::Paint && widget
            && widget->window()->width() > 600) {
            m_seen = true;
            // Report once this paint and the flush to the screen that follows it are done.
            QTimer::singleShot(0, [this] { report(m_loadedArtBytes()); });
        }
        return false;
    }

private:
    std::function<qint64()> m_loadedArtBytes;
    bool m_seen = false;
};

} // namespace

namespace FirstPaint {

void reportAndExit(std::function<qint64()> loadedArtBytes)
{
    qApp->installEventFilter(new Watcher(std::move(loadedArtBytes)));
}

} // namespace FirstPaint
