#include "FirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <sys/resource.h>

namespace {

// The moment the measuring script started this program, as it hands it over: seconds since
// the epoch with a fraction, written with either a point or a comma (bash's EPOCHREALTIME
// follows the locale). The kernel keeps a process's start only in 10 ms clock ticks, half
// of the floor's whole start: far too coarse to compare starts by.
std::optional<timespec> execAt()
{
    const char *given = std::getenv("CORVANE_BENCH_EXEC_AT");
    if (!given)
        return std::nullopt;
    char *end = nullptr;
    timespec at{};
    at.tv_sec = std::strtoll(given, &end, 10);
    if (end == given || (*end != '.' && *end != ','))
        return std::nullopt;
    long nanoseconds = 0;
    int digits = 0;
    for (const char *p = end + 1; *p >= '0' && *p <= '9' && digits < 9; ++p, ++digits)
        nanoseconds = nanoseconds * 10 + (*p - '0');
    for (; digits < 9; ++digits)
        nanoseconds *= 10;
    at.tv_nsec = nanoseconds;
    return at;
}

double msSince(const timespec &start)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return (now.tv_sec - start.tv_sec) * 1000.0 + (now.tv_nsec - start.tv_nsec) / 1e6;
}

[[noreturn]] void report(const timespec &started, qint64 loadedArtBytes)
{
    const double elapsedMs = msSince(started);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("first-paint-ms %.1f peak-rss-kib %ld loaded-art-bytes %lld\n", elapsedMs,
                usage.ru_maxrss, static_cast<long long>(loadedArtBytes));
    std::fflush(stdout);
    std::_Exit(0);
}

class Watcher : public QObject {
public:
    Watcher(const timespec &started, std::function<qint64()> loadedArtBytes)
        : m_started(started)
        , m_loadedArtBytes(std::move(loadedArtBytes))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!m_seen && event->type() == QEvent::Paint && widget
            && widget->window()->width() > 600) {
            m_seen = true;
            // Report once this paint and the flush to the screen that follows it are done.
            QTimer::singleShot(0, [this] { report(m_started, m_loadedArtBytes()); });
        }
        return false;
    }

private:
    const timespec m_started;
    std::function<qint64()> m_loadedArtBytes;
    bool m_seen = false;
};

} // namespace

namespace FirstPaint {

void reportAndExit(std::function<qint64()> loadedArtBytes)
{
    const std::optional<timespec> started = execAt();
    if (!started) {
        std::fputs("set CORVANE_BENCH_EXEC_AT to the moment of starting this program, as "
                   "bash's EPOCHREALTIME gives it (bench/startup/measure does)\n",
                   stderr);
        std::_Exit(2);
    }
    qApp->installEventFilter(new Watcher(*started, std::move(loadedArtBytes)));
}

} // namespace FirstPaint
