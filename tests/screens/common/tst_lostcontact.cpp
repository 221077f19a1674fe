/*
 * Moves a clock held by the test on from a fixed last update and checks the wording, colour and
 * ticking of the lost-contact message. The function that writes the text is tested by itself
 * first, then the live header and the banner, which get the clock as a callback and a hand-made
 * flying state, with no store involved. Passing a time to setContactLost() brings the message up
 * and std::nullopt takes it away.
 */
#include "design/SB.h"
#include "model/LiveState.h"
#include "screens/common/ContactText.h"
#include "screens/live/LiveHeader.h"
#include "screens/overview/ActiveBanner.h"

#include <QLabel>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed moment in UTC, so neither the real time nor the machine's time zone affects a result.
const QDateTime lastUpdate(QDate(2024, 6, 10), QTime(12, 0), Qt::UTC);

// The mission starts 60 seconds before the last update, so the flight time shown is always a
// minute more than the age.
LiveState flying()
{
    LiveState s = LiveState::initial();
    s.phase = Phase::following;
    s.missionId = u"m-1"_s;
    s.missionStart = lastUpdate.addSecs(-60);
    s.drone.battery = 80;
    return s;
}

// Looks the label up by object name and returns null if no label has that name.
QLabel *caption(LiveHeader &header)
{
    return header.findChild<QLabel *>(u"liveCaption"_s);
}

} // namespace

// While contact with the server is lost in flight, the live page and the overview's banner say
// how old the picture on screen is, and go back to their usual words when it returns.
class LostContactTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theAgeIsWrittenInMinutesAndSeconds_data();
    void theAgeIsWrittenInMinutesAndSeconds();
    void theLiveCaptionSaysHowOldThePictureIs();
    void theBannerSaysItUnderItsTitle();

private:
    // The widgets read this through their callback, so assigning to it moves their clock. It keeps
    // its value from one test to the next, so set it before any check that depends on the time.
    QDateTime m_now = lastUpdate;
};

void LostContactTest::theAgeIsWrittenInMinutesAndSeconds_data()
{
    QTest::addColumn<int>("ageMs");
    QTest::addColumn<QString>("text");
    // Ages are cut to whole seconds, 3100 ms being 0:03, and 75000 ms becomes 1:15. A negative age
    // is shown as 0:00.
    QTest::newRow("just lost") << 3100 << u"Lost contact \u2014 last update 0:03 ago"_s;
    QTest::newRow("a minute on") << 75000 << u"Lost contact \u2014 last update 1:15 ago"_s;
    QTest::newRow("clock behind") << -2000 << u"Lost contact \u2014 last update 0:00 ago"_s;
}

void LostContactTest::theAgeIsWrittenInMinutesAndSeconds()
{
    QFETCH(int, ageMs);
    QFETCH(QString, text);
    QCOMPARE(ContactText::lostContact(lastUpdate, lastUpdate.addMSecs(ageMs)), text);
}

void LostContactTest::theLiveCaptionSaysHowOldThePictureIs()
{
    LiveHeader header([this] { return m_now; }, nullptr);
    header.setState(flying(), Settings());
    // isVisible() below is true only if the header itself has been shown.
    header.show();
    QCOMPARE(caption(header)->text(), u"Keep the drone in sight while it flies"_s);

    m_now = lastUpdate.addMSecs(3100);
    header.setContactLost(lastUpdate);
    QCOMPARE(caption(header)->text(), u"Lost contact \u2014 last update 0:03 ago"_s);
    QCOMPARE(caption(header)->palette().color(QPalette::WindowText), SB::alert);
    QVERIFY(caption(header)->isVisible());
    // The age counts on by itself while nothing new arrives.
    m_now = lastUpdate.addSecs(9);
    // The header is not called again after the clock moves, so it has to refresh by itself while
    // QTRY runs the event loop.
    QTRY_COMPARE(caption(header)->text(), u"Lost contact \u2014 last update 0:09 ago"_s);

    header.setContactLost(std::nullopt);
    QCOMPARE(caption(header)->text(), u"Keep the drone in sight while it flies"_s);
    // The colour has to go back along with the words.
    QCOMPARE(caption(header)->palette().color(QPalette::WindowText), SB::dLabel);
}

void LostContactTest::theBannerSaysItUnderItsTitle()
{
    ActiveBanner banner([this] { return m_now; }, nullptr);
    banner.setState(flying());
    banner.show();
    // Remembered so that the title can be shown not to change when contact is lost.
    const QString title = banner.title();
    QVERIFY(banner.contactLine().isEmpty());

    m_now = lastUpdate.addSecs(4);
    banner.setContactLost(lastUpdate);
    QCOMPARE(banner.title(), title);
    QCOMPARE(banner.contactLine(), u"Lost contact \u2014 last update 0:04 ago"_s);
    m_now = lastUpdate.addSecs(6);
    QTRY_COMPARE(banner.contactLine(), u"Lost contact \u2014 last update 0:06 ago"_s);

    banner.setContactLost(std::nullopt);
    QVERIFY(banner.contactLine().isEmpty());
    // 60 seconds before the last update plus 6 after it make 66, or 1:06.
    QCOMPARE(banner.flightLine(), u"Flight time 1:06 \u00b7 battery 80%"_s);
}

QTEST_MAIN(LostContactTest)
#include "tst_lostcontact.moc"
