/*
 * Drives the settings page and its pairing dialog against a running server process, from unpaired
 * to paired and back. The server picks the port, which is put into the settings before link mode
 * is turned on and the page is built. A wrong code is tried first, then the right one in the same
 * dialog. Replies arrive through the event loop, so the checks after a server exchange poll, while
 * those after forgetting do not. The helpers find widgets by exact text or accessible name and
 * give null when none matches.
 */
#include "ServerProcess.h"
#include "StoreFixture.h"
#include "design/components/SBButton.h"
#include "design/components/TextButton.h"
#include "screens/settings/PairingDialog.h"
#include "screens/settings/SettingsView.h"
#include "store/AppStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

template <typename Button>
Button *button(QWidget *in, const QString &text)
{
    for (Button *found : in->findChildren<Button *>()) {
        if (found->text() == text)
            return found;
    }
    return nullptr;
}

QLineEdit *field(QWidget *in, const QString &name)
{
    for (QLineEdit *found : in->findChildren<QLineEdit *>()) {
        if (found->accessibleName() == name)
            return found;
    }
    return nullptr;
}

// isVisibleTo() leaves out labels hidden themselves or through a parent below the given widget, so
// a text kept in a hidden label does not count.
bool showsText(QWidget *in, const QString &text)
{
    const QList<QLabel *> labels = in->findChildren<QLabel *>();
    return std::any_of(labels.begin(), labels.end(), [&](const QLabel *label) {
        return label->isVisibleTo(in) && label->text() == text;
    });
}

} // namespace

// Pairing from the settings page, against the real corvane-server: "Pair…" under the host and
// port, the dialog's code and name, and "Forget this server" once paired.
class SettingsPairingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aComputerPairsFromTheSettingsPageAndCanForgetTheServer()
    {
        ServerProcess server({}, 0, ServerProcess::Paired::no);
        QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
        StoreFixture f;
        AppStore &store = f.makeStore();
        Settings linked = store.settings();
        linked.host = u"127.0.0.1"_s;
        linked.port = server.port();
        store.setSettings(linked);
        store.applyLinkMode(true);
        SettingsView view(store, nullptr);
        view.resize(1100, 1600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QVERIFY(showsText(&view, u"Pair this computer with corvane to link it."_s));
        TextButton *forget = button<TextButton>(&view, u"Forget this server"_s);
        // The search finds hidden buttons too. This pointer is used to the end of the test, so the
        // page must keep the button and only show or hide it.
        QVERIFY(forget && !forget->isVisibleTo(&view));
        // The ellipsis tells the page's button from the dialog's own "Pair".
        SBButton *pair = button<SBButton>(&view, u"Pair\u2026"_s);
        QVERIFY(pair && pair->isVisibleTo(&view));
        pair->click();
        PairingDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = view.findChild<PairingDialog *>()) != nullptr);
        QVERIFY(!field(dialog, u"This computer's name"_s)->text().isEmpty());

        field(dialog, u"Pairing code"_s)->setText(u"0000-0000"_s);
        button<SBButton>(dialog, u"Pair"_s)->click();
        QTRY_VERIFY(showsText(dialog, u"That is not the pairing code corvane printed."_s));
        // A refused code leaves the dialog open, so the next attempt goes through the same fields.
        QVERIFY(dialog->isVisible());

        field(dialog, u"Pairing code"_s)->setText(server.pairingCode());
        field(dialog, u"This computer's name"_s)->setText(u"Study PC"_s);
        button<SBButton>(dialog, u"Pair"_s)->click();
        QTRY_VERIFY(store.isPaired());
        // The dialog has to be gone from the page's children, not just hidden.
        QTRY_VERIFY(!view.findChild<PairingDialog *>());
        QTRY_VERIFY(forget->isVisibleTo(&view));
        f.tickAfter(0.5);
        QTRY_VERIFY(showsText(&view, u"Linked to corvane 1.0.0"_s));
        QTRY_VERIFY(server.errorOutput().contains("paired Study PC"));

        forget->click();
        // Forgetting takes effect within the click: nothing here waits for the server.
        QVERIFY(!store.isPaired());
        QVERIFY(showsText(&view, u"Pair this computer with corvane to link it."_s));
        QVERIFY(!forget->isVisibleTo(&view));
    }
};

QTEST_MAIN(SettingsPairingTest)
#include "tst_pairing.moc"
