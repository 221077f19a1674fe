/*
 * Follows a report from the save button through the dialog's answer to the file written and the
 * line shown afterwards. showWriting() hands the detail a writer that touches no files: it takes
 * the user's answers from m_choices and notes each call in m_calls. A test then clicks through
 * save() and compares the calls, the saved line and the settings. The last test needs none of this
 * and checks the rule for file names directly.
 */
#include "HistoryRig.h"
#include "design/SBFont.h"
#include "design/components/SBButton.h"
#include "design/components/TextButton.h"
#include "model/JsonCoding.h"
#include "screens/history/RecordDetail.h"
#include "screens/history/ReportFileName.h"
#include "screens/history/SavedReportLine.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the detail asked of the writer it was handed.
struct Calls {
    // Whole paths, one for each time the dialog was asked for, in order.
    QStringList offered;
    QStringList pdfs;
    QStringList csvs;
    QStringList opened;
    QStringList shown;
    // Returned by both the PDF and the CSV function: unset means the save worked, a text is the
    // reason it did not.
    std::optional<QString> failure;
};

} // namespace

// "Save report…": where the dialog opens, what is written, and what the page says after.
class SavingReportsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void theDialogOpensInTheDocumentsAndThenWhereTheLastReportWent();
    void aSavedReportIsNamedWithLinksToOpenAndShowIt();
    void aNameEndingInCsvSavesTheReplaysSamples();
    void aFailedSaveSaysWhyAndRemembersNothing();
    void anotherMissionPutsTheLineAway();
    void theKindChosenInTheDialogGivesTheNameItsEnding_data();
    void theKindChosenInTheDialogGivesTheNameItsEnding();

private:
    // `choices` are the dialog's answers in order, one per save(). An empty string, or a list that
    // has run out, is a user who cancels.
    RecordDetail &showWriting(const QStringList &choices);
    // The click is handled before mouseClick() returns, so a test can compare the calls right
    // after it.
    void save() { QTest::mouseClick(m_detail->saveButton(), Qt::LeftButton); }

    std::unique_ptr<HistoryRig> m_rig;
    // Belongs to the rig's view, so it is good from showWriting() until cleanup().
    RecordDetail *m_detail = nullptr;
    Calls m_calls;
    QStringList m_choices;
    // One folder for the whole run, shared by the tests. They do not disturb each other, since the
    // writer creates nothing and the one subfolder made here is removed by the test that made it.
    QTemporaryDir m_folders;
};

void SavingReportsTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SBFont::registerBundled();
}

void SavingReportsTest::init()
{
    m_rig = std::make_unique<HistoryRig>();
    // The calls live in the test object, not in the rig. Left as they are, a failure set by one
    // test would make the saves of the next one fail too.
    m_calls = {};
}

void SavingReportsTest::cleanup()
{
    m_rig.reset();
}

RecordDetail &SavingReportsTest::showWriting(const QStringList &choices)
{
    m_choices = choices;
    // The second record is there so that a test can choose another mission; the saves are made on
    // the page as it first opens.
    m_rig->makeStore({HistoryRig::record(u"a"_s, Outcome::visitorLeft, 5),
                      HistoryRig::record(u"b"_s, Outcome::ignored, 50)});
    m_detail = m_rig->show().detail();
    m_detail->setReportWriter({
        .suggestedFileName = [](const MissionRecord &) { return u"Corvane incident.pdf"_s; },
        .writePdf =
            [this](const MissionRecord &, const SafetySettings &, const QString &path) {
                m_calls.pdfs << path;
                return m_calls.failure;
            },
        .askPath =
            [this](QWidget *, const QString &suggested) {
                m_calls.offered << suggested;
                return m_choices.isEmpty() ? QString() : m_choices.takeFirst();
            },
        .writeCsv =
            [this](const MissionRecord &, const QString &path) {
                m_calls.csvs << path;
                return m_calls.failure;
            },
        .open = [this](const QString &path) { m_calls.opened << path; },
        .showInFolder = [this](const QString &path, QObject *) { m_calls.shown << path; },
    });
    return *m_detail;
}

void SavingReportsTest::theDialogOpensInTheDocumentsAndThenWhereTheLastReportWent()
{
    // The folder has to exist, as a remembered folder that is gone is not offered, and the writer
    // here would not create it.
    QVERIFY(QDir().mkpath(m_folders.filePath(u"reports"_s)));
    const QString chosen = m_folders.filePath(u"reports/first.pdf"_s);
    // The second answer cancels, so the second dialog shows what is remembered without changing
    // it.
    showWriting({chosen, QString()});
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    save();
    QCOMPARE(m_calls.offered.value(0), QDir(documents).filePath(u"Corvane incident.pdf"_s));
    QCOMPARE(m_calls.pdfs, QStringList{chosen});
    save();
    QCOMPARE(m_calls.offered.value(1),
             m_folders.filePath(u"reports"_s) + u"/Corvane incident.pdf"_s);

    // It is kept with the settings for the next start.
    const Decoded<Settings> saved =
        Json::decodeSettings(m_rig->fixture().readFile(u"settings.json"_s));
    // The file is read back instead of asking the store, which shows that the folder has reached
    // the disk.
    QVERIFY(saved.ok());
    QCOMPARE(saved.value().reportFolder, std::optional(m_folders.filePath(u"reports"_s)));
    // A folder that has gone since is not offered again.
    QVERIFY(QDir(m_folders.filePath(u"reports"_s)).removeRecursively());
    // Set directly, because showWriting() would make the store anew.
    m_choices = {QString()};
    save();
    QCOMPARE(m_calls.offered.value(2), QDir(documents).filePath(u"Corvane incident.pdf"_s));
}

void SavingReportsTest::aSavedReportIsNamedWithLinksToOpenAndShowIt()
{
    const QString chosen = m_folders.filePath(u"incident-M-1.pdf"_s);
    showWriting({chosen});
    SavedReportLine *line = m_detail->savedLine();
    QVERIFY(!line->isVisible());

    save();
    QVERIFY(line->isVisible());
    // The line gives the file's name alone; the whole path goes to the two links.
    QCOMPARE(line->text(), u"Saved incident-M-1.pdf \u00b7 Open \u00b7 Show in folder"_s);
    // Right under the button.
    const QPoint under = line->mapTo(m_detail->widget(), QPoint());
    const QPoint button = m_detail->saveButton()->mapTo(m_detail->widget(), QPoint());
    QCOMPARE(under.x(), button.x());
    // Both points are mapped to the same widget, so they can be compared. The strict sign asks for
    // some space between the button's lower edge and the line.
    QVERIFY(under.y() > button.y() + m_detail->saveButton()->height());

    QTest::mouseClick(line->openButton(), Qt::LeftButton);
    QCOMPARE(m_calls.opened, QStringList{chosen});
    QTest::mouseClick(line->showButton(), Qt::LeftButton);
    QCOMPARE(m_calls.shown, QStringList{chosen});
}

void SavingReportsTest::aNameEndingInCsvSavesTheReplaysSamples()
{
    // Capitals on purpose: the ending picks the CSV function whatever its case, and the path is
    // passed on as typed.
    const QString chosen = m_folders.filePath(u"samples.CSV"_s);
    showWriting({chosen});
    save();
    QCOMPARE(m_calls.csvs, QStringList{chosen});
    QVERIFY(m_calls.pdfs.isEmpty());
    QCOMPARE(m_detail->savedLine()->path(), chosen);
}

void SavingReportsTest::aFailedSaveSaysWhyAndRemembersNothing()
{
    showWriting({m_folders.filePath(u"report.pdf"_s)});
    // Has to be set before the click, since the writer reads it while saving.
    m_calls.failure = u"the disk is full"_s;
    save();
    SavedReportLine *line = m_detail->savedLine();
    QVERIFY(line->isVisible());
    QCOMPARE(line->text(), u"Not saved \u2014 the disk is full"_s);
    QVERIFY(!line->openButton()->isVisible());
    // The folder is remembered after a save that worked, so a failed one leaves the setting unset.
    QCOMPARE(m_rig->store().settings().reportFolder, std::nullopt);
}

void SavingReportsTest::anotherMissionPutsTheLineAway()
{
    showWriting({m_folders.filePath(u"report.pdf"_s)});
    save();
    QVERIFY(m_detail->savedLine()->isVisible());
    // The line speaks of mission a's file, so it must not stay under mission b.
    m_rig->store().setSelectedRecord(u"b"_s);
    QVERIFY(!m_detail->savedLine()->isVisible());
}

void SavingReportsTest::theKindChosenInTheDialogGivesTheNameItsEnding_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("samples");
    QTest::addColumn<QString>("saved");
    QTest::newRow("a report named so") << u"/d/r.pdf"_s << false << u"/d/r.pdf"_s;
    QTest::newRow("a report without an ending") << u"/d/r"_s << false << u"/d/r.pdf"_s;
    QTest::newRow("samples named so, in capitals") << u"/d/s.CSV"_s << true << u"/d/s.CSV"_s;
    // The kind chosen in the dialog wins over the typed ending, which is replaced: r.csv saved as
    // a report becomes r.pdf in the same way.
    QTest::newRow("samples named as a report") << u"/d/s.pdf"_s << true << u"/d/s.csv"_s;
    QTest::newRow("a report named as samples") << u"/d/r.csv"_s << false << u"/d/r.pdf"_s;
    // ".2" is not one of the two known endings, so it stays part of the name and .csv is added
    // after it.
    QTest::newRow("a dot in the name") << u"/d/v1.2"_s << true << u"/d/v1.2.csv"_s;
}

void SavingReportsTest::theKindChosenInTheDialogGivesTheNameItsEnding()
{
    QFETCH(QString, typed);
    QFETCH(bool, samples);
    QFETCH(QString, saved);
    QCOMPARE(ReportFileName::forKind(typed, samples), saved);
    // Checks the way back as well: the finished name alone must tell the kind, because the ending
    // decides which function writes the file.
    QCOMPARE(ReportFileName::isSamples(saved), samples);
}

QTEST_MAIN(SavingReportsTest)
#include "tst_savingreports.moc"
