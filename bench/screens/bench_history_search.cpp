// Measures what a keystroke in the history's search field costs, and a press on its flight
// filter, over the 200 missions of a full history file: from the text changing to the page
// painted again, its layout included, in the window of the design's size. The index of the
// missions' texts, made once when the history first comes in, is timed beside them.

#include "Median.h"
#include "RecordedHistory.h"
#include "design/SBFont.h"
#include "design/components/SBButton.h"
#include "design/components/SearchField.h"
#include "model/JsonCoding.h"
#include "screens/history/HistorySearch.h"
#include "screens/history/HistoryView.h"
#include "store/AppStore.h"
#include "store/DataFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype recordCount = 200;
constexpr QSize pageSize{1128, 860};
constexpr int indexRounds = 21;

// Typing a camera's name and a month, then taking it back letter by letter.
QStringList keystrokes()
{
    const QString typed = u"driveway june"_s;
    QStringList texts;
    for (qsizetype i = 1; i <= typed.size(); ++i)
        texts << typed.left(i);
    for (qsizetype i = typed.size() - 1; i >= 0; --i)
        texts << typed.left(i);
    return texts;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SBFont::registerBundled();
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    const QList<MissionRecord> history = recordedHistory(recordCount);
    QDir().mkpath(DataFolder::path());
    QFile file(QDir(DataFolder::path()).filePath(u"history.json"_s));
    if (!file.open(QIODevice::WriteOnly) || file.write(Json::encode(history)) < 0)
        return 1;
    file.close();

    AppStore store;
    HistoryView view(store, nullptr);
    view.resize(pageSize);
    view.show();
    QImage picture(pageSize, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        view.render(&picture);
    };
    paint();

    const QStringList texts = keystrokes();
    SearchField *field = view.searchField();
    // A letter typed is the text's change, the list found and laid out again, and the repaint.
    const double typing = medianPreparedMilliseconds(
        int(texts.size()) * 10, [](int) {},
        [&, i = 0]() mutable {
            field->setText(texts[i++ % texts.size()]);
            paint();
        },
        int(texts.size()));

    field->clear();
    const QList<SBButton *> filter = view.flightFilter();
    const double filtering = medianPreparedMilliseconds(
        60, [](int) {},
        [&, i = 0]() mutable {
            filter[i++ % filter.size()]->click();
            paint();
        },
        6);

    const double indexing = medianTime<std::milli>(indexRounds, 1, [&] {
        HistorySearch index;
        index.setHistory(history);
    });

    std::printf("History search, a keystroke over %lld missions: %.2f ms (target < 16 ms)\n",
                static_cast<long long>(history.size()), typing);
    std::printf("History flight filter, a press: %.2f ms (target < 16 ms)\n", filtering);
    std::printf("History search index of %lld missions, made once: %.2f ms (for information)\n",
                static_cast<long long>(history.size()), indexing);
    return 0;
}
