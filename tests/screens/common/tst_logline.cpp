/*
 * Checks how a log line joins a notice's text with the name in its `by` field. With a name, a
 * middle dot and the name follow the text; without one, the text stands alone. Each row sets a
 * notice on a line and reads back the shown text and the end of the accessible name.
 */
#include "design/SBFont.h"
#include "screens/common/LogLine.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// A log line names the paired computer whose command it records after the notice's own words.
class LogLineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SBFont::registerBundled(); }

    void aCommandsLineNamesTheComputerThatSentIt_data()
    {
        QTest::addColumn<std::optional<QString>>("by");
        QTest::addColumn<QString>("shown");
        QTest::newRow("sent by a paired computer")
            << std::optional(u"Study PC"_s) << u"You approved the launch \u00b7 Study PC"_s;
        QTest::newRow("demo mode, nobody named")
            << std::optional<QString>() << u"You approved the launch"_s;
    }

    void aCommandsLineNamesTheComputerThatSentIt()
    {
        QFETCH(std::optional<QString>, by);
        QFETCH(QString, shown);
        LogLine line({12, 12, 80, 8, LogLine::TextColor::plain}, nullptr);
        Notice notice = Notice::make(u"You approved the launch"_s, Notice::Level::good,
                                     QDateTime(QDate(2024, 6, 10), QTime(22, 47, 5)));
        notice.by = by;
        line.setNotice(notice);
        QCOMPARE(line.text(), shown);
        QVERIFY(line.accessibleName().endsWith(shown));

        // Another computer's command in the same words shows its own name.
        notice.by = u"Kitchen tablet"_s;
        // The same line is reused and the notice differs in `by` alone, so a line that compared
        // just text, level and time would wrongly keep the old name.
        line.setNotice(notice);
        QCOMPARE(line.text(), u"You approved the launch \u00b7 Kitchen tablet"_s);
    }
};

QTEST_MAIN(LogLineTest)
#include "tst_logline.moc"
