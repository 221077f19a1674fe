#include "store/FileWriter.h"

#include "store/AtomicFile.h"
#include "store/DataFolder.h"

#include <algorithm>

FileWriter::FileWriter(Written written)
    : m_written(std::move(written))
{}

FileWriter::~FileWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void FileWriter::save(const QString &fileName, Encode encode)
{
    // The folder is found now, and outside the lock (it is made if missing): the environment
    // that names it may change before the write.
    const QString filePath = DataFolder::filePath(fileName);
    {
        const std::lock_guard lock(m_mutex);
        const auto queued =
            std::find_if(m_pending.begin(), m_pending.end(),
                         [&](const auto &entry) { return entry.first == filePath; });
        if (queued != m_pending.end())
            queued->second = std::move(encode);
        else
            m_pending.emplace_back(filePath, std::move(encode));
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_changed.notify_all();
}

void FileWriter::wait()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_pending.empty() && !m_writing; });
}

void FileWriter::run()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        // Stopping still writes what is queued: the last change before a quit must land.
        m_changed.wait(lock, [this] { return !m_pending.empty() || m_stopping; });
        if (m_pending.empty())
            return;
        std::pair<QString, Encode> job = std::move(m_pending.front());
        m_pending.erase(m_pending.begin());
        m_writing = true;
        lock.unlock();
        const std::optional<QString> failure = AtomicFile::replace(job.first, job.second(), AtomicFile::Access::ownerOnly);
        if (m_written)
            m_written(job.first, failure);
        // What the encoding held is let go before the lock is taken again, so a save on the
        // main thread never waits for it.
        job = {};
        lock.lock();
        m_writing = false;
        m_changed.notify_all();
    }
}
