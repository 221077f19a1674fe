#include "StoreFixture.h"
#include "shell/MainWindow.h"

#include <QAccessible>
#include <QTest>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// The id Qt gives the next interface it makes: ids are handed out in turn.
QAccessible::Id nextId()
{
    QWidget probe;
    return QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&probe)) + 1;
}

// Reads the tree as a screen reader does, so that every interface it would make is made.
void walk(QAccessibleInterface *face)
{
    if (!face || !face->isValid())
        return;
    face->text(QAccessible::Name);
    face->state();
    face->focusChild();
    for (int i = 0; i < face->childCount(); ++i)
        walk(face->child(i));
}

// Asks for the interface of what each event is about, as the bridge to a screen reader does.
void readEvent(QAccessibleEvent *event)
{
    static int n; if (++n % 100 == 0) qWarning("events %d", n);
    if (QAccessibleInterface *face = event->accessibleInterface())
        face->text(QAccessible::Name);
}

} // namespace

// Qt keeps an interface for each widget a reader has met until the widget goes; one it loses
// track of stays behind, pointing at nothing.
class AccessibleLifetimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void noInterfaceOutlivesItsWidget();
};

void AccessibleLifetimeTest::initTestCase()
{
    // Widgets tell of their changes only while a reader listens.
    QAccessible::installUpdateHandler(readEvent);
    QAccessible::setActive(true);
}

void AccessibleLifetimeTest::noInterfaceOutlivesItsWidget()
{
    const QAccessible::Id first = nextId();
    {
        StoreFixture f;
        AppStore &store = f.makeStore();
        store.setShowWelcome(false);
        MainWindow window(store);
        window.show();
        for (const Section section : {Section::overview, Section::live, Section::history,
                                      Section::cameras, Section::settings, Section::overview}) {
            store.setSection(section);
            QCoreApplication::processEvents();
            walk(QAccessible::queryAccessibleInterface(&window));
        }
    }
    const QAccessible::Id last = nextId();

    QStringList left;
    for (QAccessible::Id id = first; id < last; ++id) {
        QAccessibleInterface *face = QAccessible::accessibleInterface(id);
        if (face && !face->isValid())
            left.append(QString::number(id));
    }
    QVERIFY2(last - first > 100, qPrintable(QString::number(last - first)));
    QVERIFY2(left.isEmpty(), qPrintable(u"%1 of %2 interfaces left: "_s.arg(left.size())
                                            .arg(last - first)
                                        + left.join(u", "_s)));
}

QTEST_MAIN(AccessibleLifetimeTest)
#include "tst_lifetime.moc"
