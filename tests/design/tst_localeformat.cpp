/*
 * Checks how LocaleFormat words past times, dates and times to come in English and German. The
 * _data functions supply a locale, an offset in seconds and the expected text, and the test of the
 * same name makes that locale the process default and counts the offset from a fixed moment.
 * Neither the current time nor the machine's own language therefore enters the result.
 */
#include "design/LocaleFormat.h"

#include <QLocale>
#include <QTest>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

class LocaleFormatTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void relativeTimesUseTheLargestUnitAndNamedDays_data();
    void relativeTimesUseTheLargestUnitAndNamedDays();
    void datesFollowTheLocale();
    void timesToComeNameTheirDayOnlyWhenADayOrMoreAway_data();
    void timesToComeNameTheirDayOnlyWhenADayOrMoreAway();
};

void LocaleFormatTest::initTestCase()
{
    // Set before the first test formats a time, so that a conversion to local time gives the same
    // hour whatever zone the machine is in.
    qputenv("TZ", "UTC");
}

void LocaleFormatTest::relativeTimesUseTheLargestUnitAndNamedDays_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("text");
    QTest::newRow("moments") << u"en_US"_s << qint64(30) << u"30 seconds ago"_s;
    QTest::newRow("minutes") << u"en_US"_s << qint64(5 * 60 + 20) << u"5 minutes ago"_s;
    // Counted back from noon this is 22:00 on the day before, yet the text stays in hours:
    // crossing midnight alone does not make it "yesterday".
    QTest::newRow("hours") << u"en_US"_s << qint64(14 * 3600) << u"14 hours ago"_s;
    QTest::newRow("yesterday") << u"en_US"_s << qint64(30 * 3600) << u"yesterday"_s;
    QTest::newRow("two days") << u"en_US"_s << qint64(50 * 3600) << u"2 days ago"_s;
    QTest::newRow("last week") << u"en_US"_s << qint64(8 * 86400) << u"last week"_s;
    QTest::newRow("gestern") << u"de_DE"_s << qint64(30 * 3600) << u"gestern"_s;
    // The same 50 hours give "2 days ago" in English, since German has a word of its own for that
    // day.
    QTest::newRow("vorgestern") << u"de_DE"_s << qint64(50 * 3600) << u"vorgestern"_s;
}

void LocaleFormatTest::relativeTimesUseTheLargestUnitAndNamedDays()
{
    QFETCH(QString, locale);
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, text);
    // The default belongs to the whole process and outlasts the test, so it is set anew before
    // formatting.
    QLocale::setDefault(QLocale(locale));
    const QDateTime now(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC);
    QCOMPARE(LocaleFormat::relative(now.addSecs(-secondsAgo), now), text);
}

void LocaleFormatTest::datesFollowTheLocale()
{
    const QDateTime moment(QDate(2024, 6, 10), QTime(6, 13, 5), Qt::UTC);
    QLocale::setDefault(QLocale(u"en_US"_s));
    QCOMPARE(LocaleFormat::weekdayDayMonth(moment), u"Monday, June 10"_s);
    QVERIFY(LocaleFormat::fullDateShortTime(moment).startsWith(u"Monday, June 10, 2024"));
    QVERIFY(LocaleFormat::timeWithSeconds(moment).startsWith(u"6:13:05"));
    QLocale::setDefault(QLocale(u"de_DE"_s));
    QCOMPARE(LocaleFormat::weekdayDayMonth(moment), u"Montag, 10. Juni"_s);
    QCOMPARE(LocaleFormat::timeWithSeconds(moment), u"06:13:05"_s);
}

void LocaleFormatTest::timesToComeNameTheirDayOnlyWhenADayOrMoreAway_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("secondsAhead");
    QTest::addColumn<QString>("text");
    // From Monday 10 June 2024, 21:00 UTC.
    QTest::newRow("half an hour, 24-hour clock") << u"en_GB"_s << qint64(1800) << u"21:30"_s;
    // Ten hours on is already Tuesday, but no day is named; the next row, at exactly 24 hours, is
    // where the name appears.
    QTest::newRow("the next morning") << u"en_GB"_s << qint64(10 * 3600) << u"07:00"_s;
    QTest::newRow("a day away") << u"en_GB"_s << qint64(24 * 3600) << u"Tue 21:00"_s;
    // The escape is a narrow no-break space; an ordinary space before PM would fail the
    // comparison.
    QTest::newRow("12-hour clock") << u"en_US"_s << qint64(1800) << u"9:30\u202fPM"_s;
    QTest::newRow("German") << u"de_DE"_s << qint64(3 * 86400) << u"Do., 21:00"_s;
}

void LocaleFormatTest::timesToComeNameTheirDayOnlyWhenADayOrMoreAway()
{
    QFETCH(QString, locale);
    QFETCH(qint64, secondsAhead);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(locale));
    const QDateTime now(QDate(2024, 6, 10), QTime(21, 0), Qt::UTC);
    QCOMPARE(LocaleFormat::timeAhead(now.addSecs(secondsAhead), now), text);
}

QTEST_GUILESS_MAIN(LocaleFormatTest)
#include "tst_localeformat.moc"
