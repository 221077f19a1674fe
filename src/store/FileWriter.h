#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

// Saves files of the data folder on a thread of its own, so the main thread never waits for an
// encoding or for the disk: a whole history takes tens of milliseconds to encode and to reach
// the disk, long enough to stall a frame. Each save replaces its file atomically
// (DataFolder::replace). A newer save of a file takes the place of one that has not begun, so a
// burst of changes costs one write.
class FileWriter {
public:
    // Makes the bytes to write. Runs on the writer's thread: it must hold its own copy of
    // what it encodes.
    using Encode = std::function<QByteArray()>;
    // Told of every write as it ends, on the writer's thread: the file's path and, when the
    // write failed, why ("No space left on device").
    using Written =
        std::function<void(const QString &filePath, const std::optional<QString> &failure)>;

    explicit FileWriter(Written written = {});
    // Waits for every save handed in.
    ~FileWriter();

    FileWriter(const FileWriter &) = delete;
    FileWriter &operator=(const FileWriter &) = delete;

    void save(const QString &fileName, Encode encode);
    // Returns once every save handed in so far has been written or has failed.
    void wait();

private:
    void run();

    const Written m_written;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // In the order the files were first saved; one entry a file.
    std::vector<std::pair<QString, Encode>> m_pending;
    bool m_writing = false;
    bool m_stopping = false;
    // Started by the first save: most runs of the store never save at all.
    std::thread m_thread;
};
