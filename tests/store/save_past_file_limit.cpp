// Starts as the app does (CorvaneApp::prepare) and records one mission, whose save of the
// history tst_store_file_size_limit lets reach past the file-size limit it runs this under.
// Prints how many missions the store then holds; exits 0 unless the failed save ended it.

#include "shell/CorvaneApp.h"
#include "store/AppStore.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    CorvaneApp::prepare(app);

    AppStore store;
    store.simulate(Scenario::front);
    // Ignoring the alert ends the mission at once, and the store saves the history.
    store.send(Command::ignore);
    store.waitForSaves();
    std::printf("%lld\n", static_cast<long long>(store.history().size()));
    return 0;
}
