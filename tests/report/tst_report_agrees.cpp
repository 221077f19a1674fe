#include "StoreFixture.h"
#include "design/SBFont.h"
#include "model/AirTime.h"
#include "model/Duration.h"
#include "model/ReplayTiming.h"
#include "report/ReportTexts.h"
#include "screens/common/ActivityRow.h"
#include "screens/common/RecordTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QString run(const QString &program, const QStringList &arguments, const QString &dataHome = {})
{
    QProcess process;
    if (!dataHome.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_DATA_HOME"_s, dataHome);
        process.setProcessEnvironment(env);
    }
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// One mission's figures, wherever they are read: the record as the store makes it live, the
// same record read back after a restart, and the report the command line writes from the file.
class ReportAgreesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theLiveRecordTheReloadedOneAndTheReportAgree();
};

void ReportAgreesTest::initTestCase()
{
    SBFont::registerBundled();
    QVERIFY2(!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(), "run scripts/setup");
}

void ReportAgreesTest::theLiveRecordTheReloadedOneAndTheReportAgree()
{
    StoreFixture f;
    // Off the whole second, as the clock is when a user acts.
    f.now = f.now.addMSecs(640);
    AppStore &store = f.makeStore();
    store.simulate(Scenario::driveway);
    f.run(7.37);
    store.send(Command::approve);
    f.run(25);
    store.send(Command::returnHome);
    for (int i = 0; i < 2000 && store.state().phase != Phase::docked; ++i)
        f.tickAfter(0.05);
    QCOMPARE(store.state().phase, Phase::docked);
    const MissionRecord live = store.history().front();
    QCOMPARE(live.outcome, Outcome::returnedByYou);
    QVERIFY(live.simulated);

    // In the air from the take-off, not from the sighting: the approval came 7 s in.
    const std::optional<double> air = airSeconds(live);
    QVERIFY(air);
    QCOMPARE(*air, double(live.notices[1].time.secsTo(live.end)));
    QCOMPARE(live.notices[1].text, takeOffNotice);
    QVERIFY(live.start.secsTo(live.end) - *air >= 7);
    QCOMPARE(*air, std::round(*air));

    // After a restart the history holds the very same record, to the millisecond.
    f.makeStore();
    const MissionRecord reloaded = f.store().history().front();
    QCOMPARE(reloaded, live);

    const QString flight = RecordTexts::flight(live);
    QVERIFY(flight.startsWith(mmss(*air) + u" in the air"_s));
    QCOMPARE(RecordTexts::flight(reloaded), flight);
    QVERIFY(ActivityRow::timeLine(reloaded, f.now).endsWith(u" \u00b7 flew "_s + mmss(*air)));

    // The command line reads the file and prints the same seconds.
    const QString dataHome =
        QFileInfo(f.filePath(u"history.json"_s)).dir().absolutePath() + u"/.."_s;
    QTemporaryDir out;
    const QString pdf = out.filePath(u"report.pdf"_s);
    run(QStringLiteral(CORVANE_PROGRAM), {u"--report"_s, live.id, u"--output"_s, pdf},
        QDir::cleanPath(dataHome));
    QVERIFY(QFileInfo::exists(pdf));
    const QString text = run(u"pdftotext"_s, {u"-raw"_s, pdf, u"-"_s}).simplified();
    QVERIFY2(text.contains(flight), qPrintable(text));
    const double duration = ReplayTiming::of(live).duration;
    QVERIFY2(text.contains(ReportTexts::momentTime(live, duration).simplified()), qPrintable(text));
    for (const Notice &notice : live.notices)
        QVERIFY(
            text.contains((ReportTexts::clockTime(notice.time) + u' ' + notice.text).simplified()));
}

QTEST_MAIN(ReportAgreesTest)
#include "tst_report_agrees.moc"
