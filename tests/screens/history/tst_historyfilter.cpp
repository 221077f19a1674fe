// The flight filter above the history's list, "All · Flown · Not flown · Held back": which
// missions each choice shows, what the detail shows when the mission picked is one the filter
// hides, and what the page says when the filter lets nothing through.

#include "HistoryRig.h"
#include "design/SBFont.h"
#include "screens/common/ActivityRow.h"
#include "screens/history/HistorySearch.h"
#include "screens/history/HistoryList.h"
#include "screens/history/RecordDetail.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLocale>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Choice = HistorySearch::Flight;
// Lets the choice travel through the test tables, from addColumn to QFETCH. The macro specialises
// a global template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(HistorySearch::Flight)

namespace {

// Newest first: a flight, a snoozed camera, a disarmed sighting, an ignored alert, too windy,
// a flight the user sent home.
QList<MissionRecord> mixed()
{
    // The last number grows down the list, as it counts the minutes back to the start, and so
    // keeps the missions newest first. The tests count on this order whenever they expect "the
    // newest".
    return {HistoryRig::record(u"M-flew"_s, Outcome::visitorLeft, 5),
            HistoryRig::record(u"M-snoozed"_s, Outcome::snoozed, 20),
            HistoryRig::record(u"M-disarmed"_s, Outcome::disarmed, 40),
            HistoryRig::record(u"M-ignored"_s, Outcome::ignored, 60),
            HistoryRig::record(u"M-windy"_s, Outcome::windTooHigh, 80),
            HistoryRig::record(u"M-home"_s, Outcome::returnedByYou, 100)};
}

QStringList ids(const QList<MissionRecord> &records)
{
    QStringList out;
    for (const MissionRecord &record : records)
        out.append(record.id);
    return out;
}

// The missions the list shows, in its order.
QStringList shownIds(const HistoryView &view, const QList<MissionRecord> &history)
{
    QStringList out;
    for (const HistoryList::Line &line : view.list()->lines()) {
        if (line.index >= 0)
            out.append(history[line.index].id);
    }
    return out;
}

// The place of a mission in the whole history, or -1 if it isn't there. The list's rowAt() and
// isHighlighted() take this index and not the place among the rows shown, so it stays the same
// whatever the filter hides.
qsizetype indexOf(const QList<MissionRecord> &history, const QString &id)
{
    for (qsizetype i = 0; i < history.size(); ++i) {
        if (history[i].id == id)
            return i;
    }
    return -1;
}

// Uses the enum's value as the button's place, so the choices must be declared in the order of the
// buttons. The test of the four words below fixes that order on the page's side.
QAbstractButton *button(const HistoryView &view, Choice choice)
{
    return view.flightFilter()[qsizetype(choice)];
}

// Asks for the exact text on a visible label, because a hidden label with the right words would
// prove nothing about what the user sees.
bool labelShown(const QWidget &view, const QString &text)
{
    const auto labels = view.findChildren<QLabel *>();
    return std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel *label) {
        return label->text() == text && label->isVisible();
    });
}

} // namespace

// There is no init() or cleanup(): each test makes its own rig on the stack, so store, view and
// chosen filter last for one row of data and nothing carries over to the next.
class HistoryFilterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void eachChoiceShowsItsMissions_data();
    void eachChoiceShowsItsMissions();
    void theChoicesReadAllFlownNotFlownHeldBack();
    void aPickTheFilterHidesGivesWayToTheNewestItShows();
    void aFilterThatLetsNothingThroughSaysSo_data();
    void aFilterThatLetsNothingThroughSaysSo();
};

void HistoryFilterTest::initTestCase()
{
    // The tests compare English texts, so the machine's own locale must not decide them.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SBFont::registerBundled();
}

void HistoryFilterTest::eachChoiceShowsItsMissions_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<QStringList>("shown");
    // The expected ids come from mixed() itself, so this row checks the order as well as the
    // number.
    QTest::newRow("all") << Choice::all << ids(mixed());
    QTest::newRow("flown") << Choice::flown << QStringList{u"M-flew"_s, u"M-home"_s};
    // Exactly what "flown" leaves out: two flights and these four make up the six missions.
    QTest::newRow("not flown") << Choice::notFlown
                               << QStringList{u"M-snoozed"_s, u"M-disarmed"_s, u"M-ignored"_s,
                                              u"M-windy"_s};
    // A narrower choice than "not flown": the ignored alert is missing here, as it did reach the
    // user, who turned it down.
    QTest::newRow("held back") << Choice::heldBack
                               << QStringList{u"M-snoozed"_s, u"M-disarmed"_s, u"M-windy"_s};
}

void HistoryFilterTest::eachChoiceShowsItsMissions()
{
    QFETCH(Choice, choice);
    QFETCH(QStringList, shown);
    HistoryRig rig;
    rig.makeStore(mixed());
    HistoryView &view = rig.show();
    button(view, choice)->click();
    QVERIFY(button(view, choice)->isChecked());
    // Taken from the store, since the indexes in the list's lines refer to its history.
    const QList<MissionRecord> &history = rig.store().history();
    QCOMPARE(shownIds(view, history), shown);
    // The store keeps every mission: the filter only chooses what the page shows.
    QCOMPARE(rig.store().history().size(), mixed().size());
    if (choice == Choice::heldBack) {
        // A held-back row gives its reason, and says it was held back.
        const ActivityRow *row = view.list()->rowAt(indexOf(history, shown.first()));
        // M-snoozed is the first row shown but has index 1 in the history, after M-flew, and it is
        // the index that finds the row.
        QVERIFY(row->accessibleName().contains(u"Logged \u2014 camera snoozed"_s));
        QVERIFY(row->shownTimeLine().endsWith(u" \u00b7 held back"_s));
    }
}

void HistoryFilterTest::theChoicesReadAllFlownNotFlownHeldBack()
{
    HistoryRig rig;
    rig.makeStore(mixed());
    HistoryView &view = rig.show();
    QStringList words;
    for (const QAbstractButton *choice : view.flightFilter())
        words.append(choice->text());
    // Joining the words checks their number, order and wording in one comparison.
    QCOMPARE(words.join(u" \u00b7 "_s), u"All \u00b7 Flown \u00b7 Not flown \u00b7 Held back"_s);
    QVERIFY(button(view, Choice::all)->isChecked());
}

// Keeps apart two things that are easily mixed up: the pick, which the store holds, and the
// mission shown, which the view works out from the pick and the filter. Changing the filter must
// alter only the second.
void HistoryFilterTest::aPickTheFilterHidesGivesWayToTheNewestItShows()
{
    HistoryRig rig;
    rig.makeStore(mixed());
    HistoryView &view = rig.show();
    rig.store().setSelectedRecord(u"M-home"_s);
    QCOMPARE(view.detail()->record()->id, u"M-home"_s);

    const QList<MissionRecord> &history = rig.store().history();
    button(view, Choice::heldBack)->click();
    // M-home was flown, so "held back" hides it. M-snoozed is the newest left, and detail and
    // highlight both move to it.
    QCOMPARE(view.detail()->record()->id, u"M-snoozed"_s);
    QVERIFY(view.list()->isHighlighted(indexOf(history, u"M-snoozed"_s)));
    // The pick itself stays, and shows again where the filter lets it through.
    QCOMPARE(rig.store().selectedRecord(), std::optional(u"M-home"_s));
    button(view, Choice::flown)->click();
    // M-flew is newer and passes the filter too, so this shows that a pick let through comes
    // before the newest.
    QCOMPARE(view.detail()->record()->id, u"M-home"_s);
    QVERIFY(view.list()->isHighlighted(indexOf(history, u"M-home"_s)));

    rig.store().setSelectedRecord(u"M-disarmed"_s);
    // The other way round: the filter "flown" is already on when a mission it hides is picked.
    QCOMPARE(view.detail()->record()->id, u"M-flew"_s);
    button(view, Choice::all)->click();
    QCOMPARE(view.detail()->record()->id, u"M-disarmed"_s);
}

void HistoryFilterTest::aFilterThatLetsNothingThroughSaysSo_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("no flights") << Choice::flown << u"No flights yet"_s
                                << u"Flights appear here."_s;
    QTest::newRow("nothing held back") << Choice::heldBack << u"Nothing held back"_s
                                       << u"Alerts logged without asking you appear here."_s;
    // Without a title the row expects no placeholder, because "All" lets the one mission through.
    QTest::newRow("all of it") << Choice::all << QString() << QString();
}

void HistoryFilterTest::aFilterThatLetsNothingThroughSaysSo()
{
    QFETCH(Choice, choice);
    QFETCH(QString, title);
    QFETCH(QString, text);
    HistoryRig rig;
    // A single ignored alert is neither a flight nor held back, so both of those choices come up
    // empty although the history isn't.
    rig.makeStore({HistoryRig::record(u"M-ignored"_s, Outcome::ignored, 10)});
    HistoryView &view = rig.show();
    button(view, choice)->click();
    if (title.isEmpty()) {
        QVERIFY(!view.showsPlaceholder());
        return;
    }
    QVERIFY(view.showsPlaceholder());
    QVERIFY(labelShown(view, title));
    QVERIFY(labelShown(view, text));
    // The placeholder must not outlast the empty choice: back on "All", the detail has its mission
    // again.
    button(view, Choice::all)->click();
    QVERIFY(!view.showsPlaceholder());
    QCOMPARE(view.detail()->record()->id, u"M-ignored"_s);
}

QTEST_MAIN(HistoryFilterTest)
#include "tst_historyfilter.moc"
