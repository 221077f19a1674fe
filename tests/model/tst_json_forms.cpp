/*
 * Checks that the JSON reader accepts or refuses spellings that differ from what the encoder
 * writes. Most tests encode one known record, swap a fragment of the text, decode the result and
 * compare either a value or the exact error description. Live state goes through the same steps in
 * its wire form. The fragments are found by plain text search, so the tests lean on the encoder's
 * compact output and key order: a fragment that no longer matches leaves the JSON as it was.
 */
#include "model/JsonCoding.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Text that does not parse gives an invalid QDateTime and no failure here, so a typing slip shows
// up only in a later comparison.
QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

// A test that needs the notice's id keeps one record and reads the id from it, instead of calling
// this again and relying on the ids being equal.
MissionRecord record()
{
    MissionRecord r;
    r.id = u"M-7"_s;
    r.start = utc("2024-06-09T21:47:00Z");
    r.end = utc("2024-06-09T21:49:05Z");
    r.cameraId = u"gate"_s;
    r.cameraName = u"Gate"_s;
    r.label = u"Unknown person"_s;
    r.confidence = 0.5;
    r.outcome = Outcome::expired;
    // The first point must encode to exactly the text historyWithPoint() searches for. The second
    // differs from it, so the replacement touches one point only.
    r.dronePath = {{74, 70.5}, {60, 60}};
    r.notices = {Notice::make(u"Alert expired"_s, Notice::Level::caution, r.start)};
    r.demo = false;
    return r;
}

// A one-record history whose first drone point is written as `point`.
QByteArray historyWithPoint(const QByteArray &point)
{
    // QByteArray::replace() reports nothing when the text is not found; the history then keeps its
    // original point.
    return Json::encode(QList<MissionRecord>{record()}).replace(R"({"x":74,"y":70.5})", point);
}

} // namespace

// Writers put a point's keys in one order; any other spelling of it reads as its fields say.
class JsonFormsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pointsReadInAnyMemberOrder_data();
    void pointsReadInAnyMemberOrder();
    void pointFaultsNameTheCoordinate_data();
    void pointFaultsNameTheCoordinate();
    void aPointOnTheWireReadsAlike();
    void noticeIdsReadInEitherCase();
    void noticeIdsWithAStrayCharacterAreRefused();
    void levelsMatchOnlyAsWritten();
    void aNoticeNamesTheComputerThatSentItsCommandInBothForms();
};

void JsonFormsTest::pointsReadInAnyMemberOrder_data()
{
    QTest::addColumn<QByteArray>("point");
    QTest::addColumn<P>("read");
    QTest::newRow("as written") << R"({"x":74,"y":70.5})"_ba << P{74, 70.5};
    QTest::newRow("keys reversed") << R"({"y":70.5,"x":74})"_ba << P{74, 70.5};
    QTest::newRow("an unknown key") << R"({"x":1,"y":2,"z":3})"_ba << P{1, 2};
    // The last value of a repeated key wins: x is read as 1, then as 5, and the point is {5, 2}.
    QTest::newRow("a key twice") << R"({"x":1,"x":5,"y":2})"_ba << P{5, 2};
    // In a raw string the escape reaches the JSON reader undecoded. There it spells x, and 2e1
    // reads as 20.
    QTest::newRow("an escaped key") << R"({"\u0078":-1.25,"y":2e1})"_ba << P{-1.25, 20};
}

void JsonFormsTest::pointsReadInAnyMemberOrder()
{
    QFETCH(QByteArray, point);
    QFETCH(P, read);
    const Decoded<QList<MissionRecord>> h = Json::decodeHistory(historyWithPoint(point));
    // error() is asked for only after a failure, because the message may be evaluated on success
    // too.
    QVERIFY2(h.ok(), qPrintable(h ? QString() : h.error().description()));
    QCOMPARE(h.value().first().dronePath.first(), read);
    // The untouched second point shows that reading the odd spelling stopped at the right place.
    QCOMPARE(h.value().first().dronePath.last(), (P{60, 60}));
}

// Each expected text starts with the path to the fault: record index, point index, then the
// coordinate, if the fault lies in one.
void JsonFormsTest::pointFaultsNameTheCoordinate_data()
{
    QTest::addColumn<QByteArray>("point");
    QTest::addColumn<QString>("description");
    QTest::newRow("x as text") << R"({"x":"74","y":70.5})"_ba
                               << u"[0].dronePath[0].x: expected a number."_s;
    QTest::newRow("y null") << R"({"x":74,"y":null})"_ba
                            << u"[0].dronePath[0].y: expected a number."_s;
    QTest::newRow("y missing") << R"({"x":74,"z":70.5})"_ba
                               << u"[0].dronePath[0].y: required key is missing."_s;
    QTest::newRow("an unknown key in place of x")
        << R"({"z":3,"y":2})"_ba << u"[0].dronePath[0].x: required key is missing."_s;
    // Keys match by exact case. Both coordinates are missing here, and x is the one reported.
    QTest::newRow("keys in upper case")
        << R"({"X":74,"Y":70.5})"_ba << u"[0].dronePath[0].x: required key is missing."_s;
    QTest::newRow("an array") << "[74,70.5]"_ba << u"[0].dronePath[0]: expected an object."_s;
    // The later x replaces the good 74 even though it is not a number, so the reader does not fall
    // back to the earlier value.
    QTest::newRow("the later x bad")
        << R"({"x":74,"y":1,"x":true})"_ba << u"[0].dronePath[0].x: expected a number."_s;
}

void JsonFormsTest::pointFaultsNameTheCoordinate()
{
    QFETCH(QByteArray, point);
    QFETCH(QString, description);
    const Decoded<QList<MissionRecord>> h = Json::decodeHistory(historyWithPoint(point));
    QVERIFY(!h.ok());
    QCOMPARE(h.error().description(), description);
}

void JsonFormsTest::aPointOnTheWireReadsAlike()
{
    LiveState s = LiveState::initial();
    s.drone.pos = P{12.5, -3};
    const QByteArray wire = Json::encode(s, JsonForm::wire);
    // replace() changes the array it is called on, so each variant starts from a copy of the wire
    // text.
    const QByteArray reversed =
        QByteArray(wire).replace(R"({"x":12.5,"y":-3})", R"({"y":-3,"x":12.5})");
    // Without this check a fragment that was not found would let the test pass on unchanged JSON.
    QVERIFY(reversed != wire);
    QCOMPARE(Json::decodeLiveState(reversed, JsonForm::wire).value().drone.pos, (P{12.5, -3}));

    const QByteArray bad = QByteArray(wire).replace(R"({"x":12.5,"y":-3})", R"({"x":12.5,"y":[]})");
    const Decoded<LiveState> refused = Json::decodeLiveState(bad, JsonForm::wire);
    QVERIFY(!refused.ok());
    QCOMPARE(refused.error().description(), u"drone.pos.y: expected a number."_s);
}

void JsonFormsTest::noticeIdsReadInEitherCase()
{
    const MissionRecord r = record();
    // The id is taken without braces because that is the spelling looked for in the encoded text.
    const QByteArray id = r.notices.first().id.toByteArray(QUuid::WithoutBraces);
    const QByteArray upper = Json::encode(QList<MissionRecord>{r}).replace(id, id.toUpper());
    const Decoded<QList<MissionRecord>> h = Json::decodeHistory(upper);
    QVERIFY2(h.ok(), qPrintable(h ? QString() : h.error().description()));
    QCOMPARE(h.value().first().notices.first().id, r.notices.first().id);
}

void JsonFormsTest::noticeIdsWithAStrayCharacterAreRefused()
{
    const MissionRecord r = record();
    const QByteArray id = r.notices.first().id.toByteArray(QUuid::WithoutBraces);
    // The positions cover the first digit, the first hyphen (8), a digit inside the fourth group
    // (20) and the last digit.
    for (const qsizetype at : {qsizetype(0), qsizetype(8), qsizetype(20), id.size() - 1}) {
        QByteArray stray = id;
        // g is the first letter past the hexadecimal digits.
        stray[at] = 'g';
        const QByteArray history = Json::encode(QList<MissionRecord>{r}).replace(id, stray);
        const Decoded<QList<MissionRecord>> h = Json::decodeHistory(history);
        QVERIFY(!h.ok());
        QCOMPARE(h.error().description(),
                 u"[0].notices[0].id: \"%1\" is not a UUID."_s.arg(QString::fromLatin1(stray)));
    }
}

void JsonFormsTest::levelsMatchOnlyAsWritten()
{
    const QByteArray history = Json::encode(QList<MissionRecord>{record()});
    const Decoded<QList<MissionRecord>> upper =
        Json::decodeHistory(QByteArray(history).replace(R"("caution")", R"("CAUTION")"));
    QVERIFY(!upper.ok());
    QCOMPARE(upper.error().description(), u"[0].notices[0].level: unknown value \"CAUTION\"."_s);
    // The added letter shows that the whole word must match, not just its beginning.
    const Decoded<QList<MissionRecord>> longer =
        Json::decodeHistory(QByteArray(history).replace(R"("caution")", R"("caution\u00e9")"));
    QVERIFY(!longer.ok());
    QCOMPARE(longer.error().description(),
             u"[0].notices[0].level: unknown value \"caution\u00e9\"."_s);
}

void JsonFormsTest::aNoticeNamesTheComputerThatSentItsCommandInBothForms()
{
    MissionRecord r = record();
    Notice approved = Notice::make(u"You approved the launch"_s, Notice::Level::good, r.start);
    approved.by = u"Study PC"_s;
    r.notices.prepend(approved);
    const QByteArray file = Json::encode(QList<MissionRecord>{r});
    QVERIFY(file.contains(R"("by":"Study PC")"));
    // Two notices but one "by": a notice without a sender leaves the key out.
    QCOMPARE(file.count(R"("by")"), 1);
    const Decoded<QList<MissionRecord>> read = Json::decodeHistory(file);
    QVERIFY(read.ok());
    QCOMPARE(read.value().first().notices, r.notices);

    LiveState state = LiveState::initial();
    state.notices = r.notices;
    const Decoded<LiveState> wire =
        Json::decodeLiveState(Json::encode(state, JsonForm::wire), JsonForm::wire);
    QVERIFY(wire.ok());
    QCOMPARE(wire.value().notices.first().by, std::optional(u"Study PC"_s));
    QCOMPARE(wire.value().notices.last().by, std::nullopt);
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(JsonFormsTest)
#include "tst_json_forms.moc"
