/*
 * Opens the context menu of a settings field and checks that it uses the app's font and colours.
 * The test runs for a plain SettingField and for a PortField, each in its own window, and sends
 * the menu event straight to the field. cleanup() closes the popup between rows, also after a
 * failed check.
 */
#include "design/SB.h"
#include "design/SBFont.h"
#include "screens/settings/PortField.h"
#include "screens/settings/SettingField.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class FieldMenuTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void theFieldsContextMenuIsInTheAppsFaceAndColours_data();
    void theFieldsContextMenuIsInTheAppsFaceAndColours();
};

void FieldMenuTest::initTestCase()
{
    SBFont::registerBundled();
}

void FieldMenuTest::cleanup()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

void FieldMenuTest::theFieldsContextMenuIsInTheAppsFaceAndColours_data()
{
    QTest::addColumn<bool>("port");
    QTest::newRow("host field") << false;
    QTest::newRow("port field") << true;
}

void FieldMenuTest::theFieldsContextMenuIsInTheAppsFaceAndColours()
{
    QFETCH(bool, port);
    QWidget window;
    // The window is the parent and deletes the field when the test ends.
    SettingField *field =
        port ? new PortField(u"Port"_s, 120, &window) : new SettingField(u"Host"_s, 240, &window);
    field->setText(port ? u"8765"_s : u"corvane.local"_s);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field->setFocus();

    const QPoint at = field->rect().center();
    // Carries the same point twice, in the field's own coordinates and in global ones.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
    QCoreApplication::sendEvent(field, &event);

    // The menu may open only after the event returns, so wait until the active popup is a QMenu.
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    const auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(!menu->actions().isEmpty());
    QCOMPARE(menu->font().family(), u"Inter"_s);
    QCOMPARE(menu->palette().color(QPalette::Window), SB::page);
    QCOMPARE(menu->palette().color(QPalette::WindowText), SB::ink);
    QCOMPARE(menu->palette().color(QPalette::Text), SB::ink);
}

QTEST_MAIN(FieldMenuTest)
#include "tst_fieldmenu.moc"
