// Measures opening the History page on a file that holds the worst record of one kind beside
// the realistic 200 missions: the store reads the file, the page is made and painted once, the
// worst record (the newest) selected. One line a kind, each beside the target of 100 ms. Paths
// of a million points each are printed for information: their file is 47 MB, and reading and
// parsing that much JSON takes most of the time before any of it is bounded.

#include "Median.h"
#include "RecordedHistory.h"
#include "design/SBFont.h"
#include "model/JsonCoding.h"
#include "screens/history/HistoryView.h"
#include "store/AppStore.h"
#include "store/DataFolder.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype recordCount = 200;
constexpr int runs = 9;
constexpr int warmUp = 2;
constexpr QSize pageSize{1100, 760};
constexpr qsizetype endless = 10'000'000;

struct Kind {
    const char *name;
    std::function<void(MissionRecord &)> make;
    bool targeted = true;
};

QList<P> line(qsizetype count, double y)
{
    QList<P> points;
    points.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        points.append({10 + 130.0 * double(i) / double(count), y});
    return points;
}

const QList<Kind> &kinds()
{
    constexpr double largest = std::numeric_limits<double>::max();
    static const QList<Kind> all{
        {"none (the 200 missions alone)", [](MissionRecord &) {}},
        {"a label of 10 MB", [](MissionRecord &r) { r.label = QString(endless, u'l'); }},
        {"a camera name of 10 MB", [](MissionRecord &r) { r.cameraName = QString(endless, u'c'); }},
        {"a notice of 10 MB",
         [](MissionRecord &r) {
             r.notices.append(Notice::make(QString(endless, u't'), Notice::Level::info, r.end));
         }},
        {"10,000 notices",
         [](MissionRecord &r) {
             for (int i = 0; i < 10'000; ++i)
                 r.notices.append(
                     Notice::make(u"Gust number %1 — recovered"_s.arg(i), Notice::Level::info,
                                  r.start.addMSecs(r.start.msecsTo(r.end) * i / 10'000)));
         }},
        {"paths of 10^5 points each",
         [](MissionRecord &r) {
             r.dronePath = line(100'000, 40);
             r.visitorPath = line(100'000, 60);
         }},
        {"10^5 points at ±1e308",
         [](MissionRecord &r) {
             for (int i = 0; i < 100'000; ++i)
                 r.dronePath.append(i % 2 ? P{largest, -largest} : P{-largest, largest});
         }},
        {"paths of 10^6 points each",
         [](MissionRecord &r) {
             r.dronePath = line(1'000'000, 40);
             r.visitorPath = line(1'000'000, 60);
         },
         false},
    };
    return all;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    SBFont::registerBundled();

    const QList<MissionRecord> missions = recordedHistory(recordCount);
    QImage frame(pageSize, QImage::Format_ARGB32_Premultiplied);
    bool ok = true;
    for (const Kind &kind : kinds()) {
        QList<MissionRecord> history = missions;
        MissionRecord worst = missions.front();
        worst.id = u"M-worst"_s;
        kind.make(worst);
        history.prepend(worst);
        const QByteArray file = Json::encode(history);
        ok &= DataFolder::replace(DataFolder::filePath(u"history.json"_s), file);

        const double opening = medianPreparedMilliseconds(
            runs, [](int) {},
            [&] {
                AppStore store;
                HistoryView view(store, nullptr);
                view.resize(pageSize);
                view.render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
                ok &= store.history().size() == recordCount + 1;
            },
            warmUp);
        std::printf("History page opened on a file with %s (%lld KiB): %.1f ms (%s)\n", kind.name,
                    qlonglong(file.size() / 1024), opening,
                    kind.targeted ? "target ≤ 100 ms" : "for information");
    }
    if (!ok) {
        std::fprintf(stderr, "a history was not written or read whole\n");
        return 1;
    }
    return 0;
}
