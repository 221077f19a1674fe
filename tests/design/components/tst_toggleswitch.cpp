/*
 * Drives a ToggleSwitch in a shown window with mouse clicks and the space bar, then checks its
 * state, its clicked signal, what it tells assistive technology and where its knob stands. init()
 * builds a new window and switch for each case and each data row, and cleanup() destroys them, so
 * no checked state, style or disabled flag carries over. The two knob cases differ in timing: one
 * waits for the slide, the other expects the end position at once.
 */
#include "StillStyle.h"
#include "design/components/ToggleSwitch.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestToggleSwitch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void clickAndSpaceFlipTheSwitch_data();
    void clickAndSpaceFlipTheSwitch();
    void disabledSwitchIgnoresClicksAndKeys();
    void switchIsACheckBoxNamedByItsTitle();
    void knobSlidesOverToTheOnSide();
    void knobJumpsWhenTheDesktopTurnsAnimationsOff();

private:
    QWidget *m_window = nullptr;
    ToggleSwitch *m_switch = nullptr;
};

void TestToggleSwitch::init()
{
    m_window = new QWidget;
    m_switch = new ToggleSwitch(u"Faces it doesn't recognise"_s, m_window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestToggleSwitch::cleanup()
{
    // The switch is a child of the window and is deleted with it, so its pointer only has to be
    // cleared.
    delete m_window;
    m_window = nullptr;
    m_switch = nullptr;
}

void TestToggleSwitch::clickAndSpaceFlipTheSwitch_data()
{
    QTest::addColumn<bool>("useKeyboard");
    QTest::addColumn<bool>("startsOn");
    QTest::newRow("click, off") << false << false;
    QTest::newRow("click, on") << false << true;
    QTest::newRow("space, off") << true << false;
    QTest::newRow("space, on") << true << true;
}

void TestToggleSwitch::clickAndSpaceFlipTheSwitch()
{
    QFETCH(bool, useKeyboard);
    QFETCH(bool, startsOn);
    // The starting state is set before the spy exists, so the spy counts just the one user action
    // below.
    m_switch->setChecked(startsOn);
    QSignalSpy clicked(m_switch, &ToggleSwitch::clicked);

    if (useKeyboard) {
        m_switch->setFocus();
        // A widget has focus only while its window is active, so a window that was not activated
        // fails here and not at the key press.
        QVERIFY(m_switch->hasFocus());
        QTest::keyClick(m_switch, Qt::Key_Space);
    } else {
        QTest::mouseClick(m_switch, Qt::LeftButton);
    }

    QCOMPARE(m_switch->isChecked(), !startsOn);
    QCOMPARE(clicked.count(), 1);
    // The signal's first argument carries the new state: for "space, on" it is false.
    QCOMPARE(clicked.first().first().toBool(), !startsOn);
}

void TestToggleSwitch::disabledSwitchIgnoresClicksAndKeys()
{
    m_switch->setEnabled(false);
    QSignalSpy clicked(m_switch, &ToggleSwitch::clicked);

    QTest::mouseClick(m_switch, Qt::LeftButton);
    QTest::keyClick(m_switch, Qt::Key_Space);

    QVERIFY(!m_switch->isChecked());
    QCOMPARE(clicked.count(), 0);
}

void TestToggleSwitch::switchIsACheckBoxNamedByItsTitle()
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_switch);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), u"Faces it doesn't recognise"_s);
    QCOMPARE(accessible->role(), QAccessible::CheckBox);
    QVERIFY(!accessible->state().checked);

    // The same interface is asked again after the change, so its state has to follow the switch
    // and not be a copy from the first query.
    m_switch->setChecked(true);
    QVERIFY(accessible->state().checked);
}

void TestToggleSwitch::knobSlidesOverToTheOnSide()
{
    QTest::mouseClick(m_switch, Qt::LeftButton);
    // The knob runs from 0.0 (off) to 1.0 (on) over time, so the comparison is retried while
    // events are processed.
    QTRY_COMPARE(m_switch->knobPosition(), 1.0);
    QTest::mouseClick(m_switch, Qt::LeftButton);
    QTRY_COMPARE(m_switch->knobPosition(), 0.0);
}

void TestToggleSwitch::knobJumpsWhenTheDesktopTurnsAnimationsOff()
{
    StillStyle style;
    m_switch->setStyle(&style);

    QTest::mouseClick(m_switch, Qt::LeftButton);
    // A plain QCOMPARE does not wait, so the knob must have arrived by the time the click returns.
    QCOMPARE(m_switch->knobPosition(), 1.0);

    // QWidget::setStyle() takes no ownership. The style is a local, so the switch must let go of
    // it before it is destroyed at the end of the case.
    m_switch->setStyle(nullptr);
}

QTEST_MAIN(TestToggleSwitch)
#include "tst_toggleswitch.moc"
