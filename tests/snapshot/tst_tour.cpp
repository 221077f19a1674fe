/*
 * Starts the app as a child process, waits for it to quit, then checks what it left on disk: nine
 * PNG pictures and a mission history. The child is steered by its environment alone, which points
 * its data and its pictures at two temporary folders that vanish with the test. The files are read
 * only after a normal exit with code 0, so a crash is reported as such and not as a missing
 * picture.
 */
#include "model/JsonCoding.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The whole screenshot tour, run as the real app on the offscreen platform.
class TourTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theTourWritesNinePicturesAndRecordsItsMission();
};

void TourTest::theTourWritesNinePicturesAndRecordsItsMission()
{
    QTemporaryDir home;
    QTemporaryDir shots;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_DATA_HOME"_s, home.path());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // The test does not create this subfolder, so the app has to.
    env.insert(u"CV_SNAPSHOT_DIR"_s, shots.path() + u"/tour"_s);

    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(CORVANE_PROGRAM), {});
    QVERIFY(app.waitForStarted());
    QVERIFY2(app.waitForFinished(120000), "the tour did not quit by itself");
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);

    const QStringList names{u"00-welcome"_s,  u"01-overview"_s,        u"02-live"_s,
                            u"03-history"_s,  u"04-cameras"_s,         u"05-settings"_s,
                            u"06-approval"_s, u"07-overview-flying"_s, u"08-live-returning"_s};
    for (const QString &name : names) {
        // A missing file and one that can't be decoded both give a null image.
        const QImage picture(shots.path() + u"/tour/"_s + name + u".png"_s);
        QVERIFY2(!picture.isNull(), qPrintable(name));
        QCOMPARE(picture.size(), QSize(1360, 860));
    }

    QFile file(home.path() + u"/Corvane/history.json"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Decoded<QList<MissionRecord>> history = Json::decodeHistory(file.readAll());
    QVERIFY(history.ok());
    QCOMPARE(history.value().size(), 4);
    const MissionRecord &flown = history.value().first();
    QVERIFY(!flown.demo);
    QCOMPARE(flown.outcome, Outcome::returnedByYou);
    QCOMPARE(rawValue(flown.outcome), u"You sent the drone home");
}

QTEST_GUILESS_MAIN(TourTest)
#include "tst_tour.moc"
