// Records missions through the store, each of which saves "history.json" in the data folder,
// until it is killed (tst_soak_kill sends it SIGKILL in the middle of that) or, with
// --missions N, until it has recorded N of them.

#include "store/AppStore.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qint64 missions =
        arguments.size() == 3 && arguments[1] == u"--missions"_s ? arguments[2].toLongLong() : -1;

    AppStore store;
    const auto &scenarios = allCases<Scenario>();
    for (qint64 i = 0; missions < 0 || i < missions; ++i) {
        store.simulate(scenarios[size_t(i) % scenarios.size()]);
        // Ignoring the alert ends the mission at once, and the store saves the history.
        store.send(Command::ignore);
        // Keeps a round of the test to fewer missions than the file holds, so every round
        // still finds the records of the round before.
        QThread::msleep(2);
    }
    return 0;
}
