/*
 * Builds mission records from fixed values, fills a store with them through the fixture and shows
 * a history page on that store. The store has to be made before the page, because show() hands
 * store() to it. placeholderShown() searches the labels of the page that show() made, so it comes
 * last.
 */
#include "HistoryRig.h"

#include "model/JsonCoding.h"

#include <QLabel>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

MissionRecord HistoryRig::record(const QString &id, Outcome outcome, int minutesAgo, bool demo,
                                 int seconds)
{
    const QDateTime now(QDate(2024, 6, 10), QTime(12, 0), Qt::UTC);
    MissionRecord r;
    r.id = id;
    // Minutes count back from noon UTC: 30 minutes ago with 125 seconds gives a start of 11:30:00
    // and an end of 11:32:05.
    r.start = now.addSecs(-60 * minutesAgo);
    r.end = r.start.addSecs(seconds);
    r.cameraId = u"driveway"_s;
    r.cameraName = u"Driveway"_s;
    r.label = u"Unknown person"_s;
    r.confidence = 0.916;
    r.outcome = outcome;
    r.visitorPath = {{40, 46}, {60, 50}};
    if (flew(outcome))
        r.dronePath = {{74, 70.7}, {60, 55}};
    r.maxDistanceFromPad = 20;
    r.batteryUsed = 4;
    r.notices = {
        Notice::make(u"Driveway camera: someone you don't know"_s, Notice::Level::alert, r.start)};
    r.snapshot = u"snapshot-driveway"_s;
    r.demo = demo;
    return r;
}

AppStore &HistoryRig::makeStore(const QList<MissionRecord> &history)
{
    if (history.isEmpty()) {
        // An empty file is seeded at start; clearing the samples empties it for good.
        AppStore &store = m_fixture.makeStore();
        store.clearDemoHistory();
        return store;
    }
    // The file is written first because the store takes its history from it when it is made.
    m_fixture.writeFile(u"history.json"_s, Json::encode(history));
    return m_fixture.makeStore();
}

HistoryView &HistoryRig::show(QSize size)
{
    m_view = std::make_unique<HistoryView>(store(), nullptr);
    m_view->resize(size);
    m_view->show();
    if (!QTest::qWaitForWindowExposed(m_view.get()))
        qWarning("the history page was not exposed");
    return *m_view;
}

bool HistoryRig::placeholderShown() const
{
    // isVisible() is false for a label inside a hidden parent too, so a hidden placeholder does
    // not count.
    const auto labels = m_view->findChildren<QLabel *>();
    const auto shown = [&](const QString &text) {
        return std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel *label) {
            return label->text() == text && label->isVisible();
        });
    };
    return shown(u"No activity yet"_s) && shown(u"Alerts and flights appear here."_s);
}
