// The background saves of the data folder: the newest save of a file is the one that lands,
// saves that were overtaken are never encoded, and nothing queued is lost when the writer goes.

#include "store/FileWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <future>

using namespace Qt::Literals::StringLiterals;

class FileWriterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void theNewestSaveOfAFileIsTheOneWritten();
    void aWriterThatGoesWritesWhatIsQueuedFirst();

private:
    QByteArray read(const QString &name) const;

    std::unique_ptr<QTemporaryDir> m_home;
};

void FileWriterTest::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", m_home->path().toLocal8Bit());
}

QByteArray FileWriterTest::read(const QString &name) const
{
    QFile file(m_home->path() + u"/Corvane/"_s + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void FileWriterTest::theNewestSaveOfAFileIsTheOneWritten()
{
    FileWriter writer;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> begun;
    // Holds the writer's thread inside the first encoding while the others queue up.
    writer.save(u"history.json"_s, [&begun, released] {
        begun.set_value();
        released.wait();
        return QByteArray("[0]");
    });
    begun.get_future().wait();

    std::atomic<int> overtakenEncodings = 0;
    for (int i = 1; i < 4; ++i) {
        writer.save(u"history.json"_s, [&overtakenEncodings, i] {
            if (i < 3)
                ++overtakenEncodings;
            return QByteArray::number(i).prepend('[').append(']');
        });
    }
    writer.save(u"settings.json"_s, [] { return QByteArray("{}"); });
    release.set_value();
    writer.wait();

    QCOMPARE(read(u"history.json"_s), QByteArray("[3]"));
    QCOMPARE(read(u"settings.json"_s), QByteArray("{}"));
    QCOMPARE(overtakenEncodings.load(), 0);
}

void FileWriterTest::aWriterThatGoesWritesWhatIsQueuedFirst()
{
    {
        FileWriter writer;
        writer.save(u"history.json"_s, [] {
            QThread::msleep(50);
            return QByteArray("[1]");
        });
        writer.save(u"settings.json"_s, [] { return QByteArray("{\"armed\":true}"); });
    }
    QCOMPARE(read(u"history.json"_s), QByteArray("[1]"));
    QCOMPARE(read(u"settings.json"_s), QByteArray("{\"armed\":true}"));
}

QTEST_GUILESS_MAIN(FileWriterTest)
#include "tst_file_writer.moc"
