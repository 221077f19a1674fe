#include "report/ReportMoments.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace {

// A mission of 100 s: the visitor walks east along y = 46, a metre a sample, from x = 0 to 100.
MissionRecord walkEast()
{
    MissionRecord record;
    record.start = QDateTime(QDate(2026, 12, 17), QTime(22, 47), QTimeZone::utc());
    record.end = record.start.addSecs(100);
    record.cameraId = u"driveway"_s; // at (40, 46) on the demo site
    // Both ends are included, so 101 points spread over 100 s fall exactly one second apart and x
    // equals the second.
    for (int x = 0; x <= 100; ++x)
        record.visitorPath.append(P{double(x), 46});
    return record;
}

// The drone takes off at 20 s and hovers at (60, 60) until the end.
MissionRecord withFlight(MissionRecord record)
{
    record.notices.append(
        Notice::make(u"You approved the launch"_s, Notice::Level::good, record.start.addSecs(20)));
    // 81 points from 20 s to 100 s are again one second apart, so the drone is in place well
    // before the visitor gets near.
    for (int i = 0; i <= 80; ++i)
        record.dronePath.append(P{60, 60});
    return record;
}

// The notice also squeezes the walk: the same 101 points now end at `second`, so every x is
// reached earlier.
MissionRecord leavingAt(MissionRecord record, int second)
{
    record.notices.append(Notice::make(u"Visitor has left your grounds"_s, Notice::Level::good,
                                       record.start.addSecs(second)));
    return record;
}

using Moments = QList<ReportMoment>;

} // namespace

// Both types are table columns. The array goes in under its alias because the comma in its full
// type would split the macro's argument.
Q_DECLARE_METATYPE(MissionRecord)
Q_DECLARE_METATYPE(Moments)

class ReportMomentsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theMomentsOfTheMissionInTheirOrder_data();
    void theMomentsOfTheMissionInTheirOrder();
};

void ReportMomentsTest::theMomentsOfTheMissionInTheirOrder_data()
{
    QTest::addColumn<MissionRecord>("record");
    QTest::addColumn<Moments>("moments");

    QTest::newRow("flown, to the end") << withFlight(walkEast())
                                       << Moments{{{u"Spotted"_s, 0},
                                                   {u"Drone launched"_s, 20},
                                                   {u"Closest approach"_s, 60},
                                                   {u"Mission ended"_s, 100}}};
    // Spread over 90 s, the visitor passes x = 60 at 54 s.
    QTest::newRow("flown, visitor left") << leavingAt(withFlight(walkEast()), 90)
                                         << Moments{{{u"Spotted"_s, 0},
                                                     {u"Drone launched"_s, 20},
                                                     {u"Closest approach"_s, 54},
                                                     {u"Visitor left"_s, 90}}};
    // An ignored alert: nothing flew, so nothing is a mission's end; the closest approach comes
    // before the end.
    QTest::newRow("never flew: nearest the camera")
        << walkEast()
        << Moments{{{u"Spotted"_s, 0}, {u"Closest approach"_s, 40}, {u"Alert ended"_s, 100}}};
    QTest::newRow("never flew, visitor left before the end")
        << leavingAt(walkEast(), 90)
        << Moments{{{u"Spotted"_s, 0},
                    {u"Closest approach"_s, 36},
                    {u"Visitor left"_s, 90},
                    {u"Alert ended"_s, 100}}};
    QTest::newRow("never flew, the visitor's leaving ended it")
        << leavingAt(walkEast(), 100)
        << Moments{{{u"Spotted"_s, 0}, {u"Closest approach"_s, 40}, {u"Alert ended"_s, 100}}};
    // Walking away from the drone from the moment it is up: of two moments at once, the launch
    // that leads to the other comes first.
    QTest::newRow("flown, closest at the launch") << leavingAt(withFlight(walkEast()), 30)
                                                  << Moments{{{u"Spotted"_s, 0},
                                                              {u"Drone launched"_s, 20},
                                                              {u"Closest approach"_s, 20},
                                                              {u"Visitor left"_s, 30}}};
    MissionRecord unseen = walkEast();
    unseen.visitorPath.clear();
    unseen.end = unseen.start;
    QTest::newRow("nobody walked")
        << unseen
        << Moments{{{u"Spotted"_s, 0}, {u"Closest approach"_s, 0}, {u"Alert ended"_s, 0}}};
}

void ReportMomentsTest::theMomentsOfTheMissionInTheirOrder()
{
    QFETCH(MissionRecord, record);
    QFETCH(Moments, moments);

    const Moments actual = ReportMoments::of(record, ReplayTiming::of(record), Site::demo());
    QCOMPARE(actual.size(), moments.size());
    for (qsizetype i = 0; i < moments.size(); ++i) {
        QCOMPARE(actual[i].title, moments[i].title);
        QVERIFY2(std::abs(actual[i].second - moments[i].second) < 1e-9,
                 qPrintable(QString::number(actual[i].second)));
    }
}

QTEST_GUILESS_MAIN(ReportMomentsTest)
#include "tst_report_moments.moc"
