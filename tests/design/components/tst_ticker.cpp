/*
 * Runs the shared ticker at a few milliseconds in place of its normal interval and checks how it
 * treats its subscribers. All cases work on the one ticker that Ticker::minutes() hands out, so
 * init() shortens its interval and cleanup() puts back both interval and clock. Each subscription
 * is keyed by a QObject's address and its lambda captures locals by reference, which is why a case
 * unsubscribes before those locals go out of scope.
 */
#include "design/components/Ticker.h"

#include <QTest>

#include <memory>

namespace {

constexpr int fastIntervalMs = 5;

} // namespace

class TickerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everySubscriberIsCalledOnEachTick();
    void anUnsubscribedCallIsNeverMadeAgain();
    void aSubscriberDeletedByAnotherDuringATickIsNotCalled();
    void subscribingAgainReplacesTheCallInsteadOfAddingOne();
    void theClockCanBeHeldStill();

private:
    Ticker &ticker() { return Ticker::minutes(); }
};

void TickerTest::init()
{
    ticker().setIntervalMs(fastIntervalMs);
}

void TickerTest::cleanup()
{
    ticker().setIntervalMs(Ticker::minuteIntervalMs);
    // An empty function gives the ticker its own clock back; theClockCanBeHeldStill() relies on
    // the same rule.
    ticker().setClock({});
}

void TickerTest::everySubscriberIsCalledOnEachTick()
{
    QObject first;
    QObject second;
    int firstCalls = 0;
    int secondCalls = 0;
    ticker().subscribe(&first, [&] { ++firstCalls; });
    ticker().subscribe(&second, [&] { ++secondCalls; });

    QTRY_VERIFY(firstCalls >= 3 && secondCalls >= 3);
    // Counts of 3 and 4 pass, while 3 and 5 would mean that one subscriber was passed over.
    QVERIFY(qAbs(firstCalls - secondCalls) <= 1);
    ticker().unsubscribe(&first);
    ticker().unsubscribe(&second);
}

void TickerTest::anUnsubscribedCallIsNeverMadeAgain()
{
    QObject subscriber;
    int calls = 0;
    ticker().subscribe(&subscriber, [&] { ++calls; });
    QTRY_VERIFY(calls > 0);
    ticker().unsubscribe(&subscriber);

    const int before = calls;
    // Ten intervals, 50 ms, leave time for several ticks, so a call that was still registered
    // would raise the count.
    QTest::qWait(10 * fastIntervalMs);
    QCOMPARE(calls, before);
}

void TickerTest::aSubscriberDeletedByAnotherDuringATickIsNotCalled()
{
    // Unsubscribes as it goes, as every subscriber does in its destructor.
    struct Going : QObject {
        ~Going() override { Ticker::minutes().unsubscribe(this); }
    };
    QObject deleter;
    auto going = std::make_unique<Going>();
    bool calledAfterDeletion = false;
    bool deleted = false;
    // The reset runs the destructor of Going inside this call, so unsubscribe() is entered while a
    // tick is still being delivered.
    ticker().subscribe(&deleter, [&] {
        going.reset();
        deleted = true;
    });
    // A call made before the deletion stores false and does no harm; only one made afterwards can
    // store true.
    ticker().subscribe(going.get(), [&] { calledAfterDeletion = deleted; });

    QTRY_VERIFY(deleted);
    QTest::qWait(3 * fastIntervalMs);
    QVERIFY(!calledAfterDeletion);
    ticker().unsubscribe(&deleter);
}

void TickerTest::subscribingAgainReplacesTheCallInsteadOfAddingOne()
{
    QObject subscriber;
    int oldCalls = 0;
    int newCalls = 0;
    ticker().subscribe(&subscriber, [&] { ++oldCalls; });
    ticker().subscribe(&subscriber, [&] { ++newCalls; });

    QTRY_VERIFY(newCalls >= 2);
    QCOMPARE(oldCalls, 0);
    ticker().unsubscribe(&subscriber);
}

void TickerTest::theClockCanBeHeldStill()
{
    const QDateTime still(QDate(2024, 6, 10), QTime(6, 13), Qt::UTC);
    ticker().setClock([still] { return still; });
    QCOMPARE(ticker().now(), still);
    ticker().setClock({});
    // The two clock readings are taken at slightly different moments, hence the second of
    // tolerance.
    QVERIFY(qAbs(ticker().now().secsTo(QDateTime::currentDateTimeUtc())) <= 1);
}

QTEST_MAIN(TickerTest)
#include "tst_ticker.moc"
