/*
 * Opens a confirmation over a real, active window and checks its place, its ways out and where the
 * focus goes. init() builds a new window before each test and each table row and cleanup()
 * destroys it, so no dialog or focus carries over. Each test gets its dialog from open(), which
 * asks from a focused button inside that window.
 */
#include "design/SBFont.h"
#include "design/components/ConfirmDialog.h"
#include "design/components/SBButton.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// The app's own confirmation: over the whole window, modal to it, cancelled by anything but
// its second button.
class ConfirmDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void itCoversTheWindowAndFollowsItsSize();
    void everyWayOutButTheSecondButtonCancels_data();
    void everyWayOutButTheSecondButtonCancels();
    void theFocusGoesBackWhereItWas();

private:
    ConfirmDialog *open();

    std::unique_ptr<QWidget> m_window;
    // Owned by the window through `inside`, so it is valid only between init() and cleanup().
    QPushButton *m_before = nullptr;
};

void ConfirmDialogTest::initTestCase()
{
    SBFont::registerBundled();
}

void ConfirmDialogTest::init()
{
    m_window = std::make_unique<QWidget>();
    // Puts the button one level below the window, so a dialog that merely took its given parent
    // would cover this widget and fail the parent check.
    auto *inside = new QWidget(m_window.get());
    auto *layout = new QVBoxLayout(m_window.get());
    layout->addWidget(inside);
    m_before = new QPushButton(u"Before"_s, inside);
    m_window->resize(900, 600);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Gives the dialog a focus to take over and later hand back.
    m_before->setFocus(Qt::TabFocusReason);
}

void ConfirmDialogTest::cleanup()
{
    m_window.reset();
}

ConfirmDialog *ConfirmDialogTest::open()
{
    auto *dialog = new ConfirmDialog({u"Delete this record?"_s, u"It goes from the history."_s,
                                      u"Delete record"_s, u"Cancel"_s},
                                     SBButtonStyle::Kind::danger, m_before);
    dialog->open();
    return dialog;
}

void ConfirmDialogTest::itCoversTheWindowAndFollowsItsSize()
{
    ConfirmDialog *dialog = open();
    QCOMPARE(dialog->parentWidget(), m_window.get());
    QCOMPARE(dialog->geometry(), m_window->rect());
    m_window->resize(1000, 700);
    // The dialog follows by way of the window's resize, which may take a turn of the event loop,
    // hence the retry.
    QTRY_COMPARE(dialog->geometry(), m_window->rect());
    QCOMPARE(dialog->confirmButton()->buttonStyle().kind, SBButtonStyle::Kind::danger);
    // The harmless button has the focus at first, so a key pressed in haste does not delete
    // anything.
    QCOMPARE(QApplication::focusWidget(), dialog->cancelButton());
}

void ConfirmDialogTest::everyWayOutButTheSecondButtonCancels_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("Escape") << u"escape"_s << false;
    QTest::newRow("the first button") << u"cancel"_s << false;
    QTest::newRow("Space on the focused button") << u"space"_s << false;
    QTest::newRow("a click beside the card") << u"scrim"_s << false;
    QTest::newRow("the second button") << u"confirm"_s << true;
}

void ConfirmDialogTest::everyWayOutButTheSecondButtonCancels()
{
    QFETCH(QString, how);
    QFETCH(bool, confirmed);
    // Turns null when the dialog is destroyed, which the last check waits for; a plain pointer
    // would dangle.
    QPointer<ConfirmDialog> dialog = open();
    QSignalSpy yes(dialog.data(), &ConfirmDialog::confirmed);
    QSignalSpy no(dialog.data(), &ConfirmDialog::cancelled);
    // The point (5, 5) lies near the window's corner, on the dialog but off its card. Any name not
    // listed ends in the last branch, which confirms.
    if (how == u"escape")
        QTest::keyClick(dialog->cancelButton(), Qt::Key_Escape);
    else if (how == u"cancel")
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    else if (how == u"space")
        QTest::keyClick(dialog->cancelButton(), Qt::Key_Space);
    else if (how == u"scrim")
        QTest::mouseClick(dialog.data(), Qt::LeftButton, {}, QPoint(5, 5));
    else
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // Each way out must send exactly one of the two signals, once, and never both.
    QCOMPARE(yes.count(), confirmed ? 1 : 0);
    QCOMPARE(no.count(), confirmed ? 0 : 1);
    QTRY_VERIFY(!dialog);
}

void ConfirmDialogTest::theFocusGoesBackWhereItWas()
{
    ConfirmDialog *dialog = open();
    QTest::keyClick(dialog->cancelButton(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->confirmButton());
    // Shift+Tab is sent as the Backtab key, and must lead back to the first button.
    QTest::keyClick(dialog->confirmButton(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), dialog->cancelButton());
    QTest::keyClick(dialog->cancelButton(), Qt::Key_Escape);
    // Compared without a retry: the focus must be back by the time the key press returns.
    QCOMPARE(QApplication::focusWidget(), m_before);
}

QTEST_MAIN(ConfirmDialogTest)
#include "tst_confirmdialog.moc"
