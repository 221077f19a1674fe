// An hour of linked-mode polling against corvane-server, as fast as it answers: the store's
// clock moves half a second per tick, each due poll is answered before the next tick, and the
// user's commands and the server's alerts come in between. No poll may overlap another, every
// answer must link the store, and memory and open files must stay flat.
//
// CORVANE_SOAK_POLLS sets the number of polls (default 7200, an hour at two a second);
// CORVANE_SOAK_SEED replays a run.

#include "HttpClient.h"
#include "ServerProcess.h"
#include "SoakEnvironment.h"
#include "StoreFixture.h"
#include "TestPairing.h"
#include "link/LinkNetwork.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <random>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int answerMs = 10000;
// The server plays its missions this much faster than real time, so an hour of polls that
// takes a few seconds still sees alerts, flights and landings.
constexpr auto serverSpeed = "20";
// Room for allocator slack and the few connections Qt keeps alive, far below what one lost
// state per poll or one socket per poll would add up to.
constexpr qint64 rssSlackKiB = 8 * 1024;
constexpr qsizetype fdSlack = 8;

// The link's requests for that resource that have not finished yet, oldest first.
QList<QNetworkReply *> requestsOut(QStringView resource)
{
    QList<QNetworkReply *> out;
    const auto replies =
        LinkNetwork::manager().findChildren<QNetworkReply *>(QString(), Qt::FindDirectChildrenOnly);
    for (QNetworkReply *reply : replies) {
        if (!reply->isFinished() && reply->url().path().endsWith(resource))
            out.append(reply);
    }
    return out;
}

QList<QNetworkReply *> statePollsOut()
{
    return requestsOut(u"/state");
}

bool waitForEnd(QNetworkReply *reply)
{
    if (reply->isFinished())
        return true;
    QSignalSpy done(reply, &QNetworkReply::finished);
    return done.wait(answerMs);
}

qint64 residentKiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression line(u"^VmRSS:\\s+(\\d+) kB"_s,
                                         QRegularExpression::MultilineOption);
    return line.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong();
}

qsizetype openFiles()
{
    return QDir(u"/proc/self/fd"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
}

// AddressSanitizer holds freed memory back in its quarantine, so resident memory grows there
// whatever the code does; LeakSanitizer checks that build for leaks instead.
constexpr bool residentMemoryMeansAnything()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
    return !__has_feature(address_sanitizer);
#else
    return true;
#endif
}

} // namespace

class SoakLinkedTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anHourOfPollsNeverOverlapsAndStaysFlat();
};

void SoakLinkedTest::anHourOfPollsNeverOverlapsAndStaysFlat()
{
    const int polls = int(Soak::number("CORVANE_SOAK_POLLS", 7200));
    const int warmUp = std::min(500, polls / 10);
    const quint64 seed = Soak::seed();
    std::mt19937_64 random(seed);
    const auto chance = [&random](double p) {
        return std::uniform_real_distribution<double>(0, 1)(random) < p;
    };
    const QString context = u" (seed %1)"_s.arg(seed);

    ServerProcess server({u"--speed"_s, QString::fromLatin1(serverSpeed)});
    QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
    HttpClient control(server);
    StoreFixture f;
    f.pairWith(pairingWith(server.certificate(), server.token()));
    AppStore &store = f.makeStore();
    Settings linked = store.settings();
    linked.host = u"127.0.0.1"_s;
    linked.port = server.port();
    store.setSettings(linked);
    store.applyLinkMode(true);

    // Two state requests out at once would show when the first of them ends: the other is
    // still out then.
    int answered = 0;
    int overlaps = 0;
    QObject::connect(&LinkNetwork::manager(), &QNetworkAccessManager::finished, &store,
                     [&](QNetworkReply *reply) {
                         if (!reply->url().path().endsWith(u"/state"_s))
                             return;
                         ++answered;
                         overlaps += int(statePollsOut().size());
                     });

    const Command commands[] = {Command::hold, Command::returnHome, Command::approve,
                                Command::ignore};
    const char *const scenarios[] = {"driveway", "garden", "front"};
    int failed = 0;
    int commandsSent = 0;
    int triggers = 0;
    std::set<Phase> phasesSeen;
    qint64 rssAfterWarmUp = 0;
    qsizetype filesAfterWarmUp = 0;

    for (int i = 0; i < polls; ++i) {
        if (i == warmUp) {
            rssAfterWarmUp = residentKiB();
            filesAfterWarmUp = openFiles();
        }
        f.tickAfter(0.5);
        const QList<QNetworkReply *> out = statePollsOut();
        QVERIFY2(out.size() == 1,
                 qPrintable(u"%1 state requests out after due poll %2"_s.arg(out.size()).arg(i)
                            + context));
        const QPointer<QNetworkReply> poll = out.first();

        // A poll that falls due while this one is out is skipped.
        if (chance(0.25)) {
            f.tickAfter(0.5);
            QVERIFY2(statePollsOut() == out, qPrintable(u"a second poll at %1"_s.arg(i) + context));
        }
        QPointer<QNetworkReply> command;
        if (chance(0.04)) {
            store.send(commands[std::uniform_int_distribution<size_t>(0, 3)(random)]);
            ++commandsSent;
            command = requestsOut(u"/command").value(0);
        }
        if (chance(0.005)) {
            const QByteArray body = R"({"scenario":")"_ba
                                    + scenarios[std::uniform_int_distribution<size_t>(0, 2)(random)]
                                    + R"("})"_ba;
            QCOMPARE(control.post(server.url(u"/api/sim/v1/trigger"), body).status, 200);
            ++triggers;
        }

        QVERIFY2(!poll || waitForEnd(poll), qPrintable(u"poll %1 never ended"_s.arg(i) + context));
        // The command's answer starts a poll at once when none is out; that one ends too
        // before the next tick.
        if (command) {
            QVERIFY2(waitForEnd(command), qPrintable(u"a command never ended"_s + context));
            const QList<QNetworkReply *> followUp = statePollsOut();
            QVERIFY2(followUp.size() <= 1,
                     qPrintable(u"%1 polls after a command"_s.arg(followUp.size()) + context));
            QVERIFY2(followUp.isEmpty() || waitForEnd(followUp.first()),
                     qPrintable(u"a poll after a command never ended"_s + context));
        }
        failed += store.linkStatus().kind() != LinkStatus::Kind::connected;
        phasesSeen.insert(store.state().phase);
    }
    // Let the last commands and the polls they start finish.
    QTRY_VERIFY_WITH_TIMEOUT(statePollsOut().isEmpty(), answerMs);
    QTest::qWait(100);
    QTRY_VERIFY_WITH_TIMEOUT(statePollsOut().isEmpty(), answerMs);

    const qint64 rssAtEnd = residentKiB();
    const qsizetype filesAtEnd = openFiles();
    qInfo("%d polls answered, %d commands, %d alerts, %lld phases seen; memory %lld -> %lld KiB, "
          "open files %lld -> %lld",
          answered, commandsSent, triggers, qlonglong(phasesSeen.size()), rssAfterWarmUp, rssAtEnd,
          qlonglong(filesAfterWarmUp), qlonglong(filesAtEnd));

    QCOMPARE(overlaps, 0);
    QVERIFY2(answered >= polls, qPrintable(u"only %1 answers"_s.arg(answered) + context));
    // A loaded machine may let the odd answer run past the link's time-out, no more.
    QVERIFY2(failed * 100 <= polls,
             qPrintable(u"%1 polls left the link failed, last: %2"_s.arg(failed).arg(
                            store.linkStatus().text())
                        + context));
    QVERIFY2(filesAtEnd <= filesAfterWarmUp + fdSlack,
             qPrintable(u"open files grew from %1 to %2"_s.arg(filesAfterWarmUp).arg(filesAtEnd)));
    if (residentMemoryMeansAnything()) {
        QVERIFY2(
            rssAtEnd <= rssAfterWarmUp + rssSlackKiB,
            qPrintable(
                u"resident memory grew from %1 to %2 KiB"_s.arg(rssAfterWarmUp).arg(rssAtEnd)));
    }
}

QTEST_GUILESS_MAIN(SoakLinkedTest)
#include "tst_soak_linked.moc"
