/*
 * Ties a helper process to the life of the test, by a signal from the kernel and by an orderly
 * stop.
 */
#include "ChildProcess.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

namespace {

constexpr int stopTimeoutMs = 5000;

} // namespace

namespace ChildProcess {

void prepare(QProcess &process)
{
    // Runs in the child before exec, and the setting outlasts exec.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(stopTimeoutMs)) {
        process.kill();
        process.waitForFinished(stopTimeoutMs);
    }
}

} // namespace ChildProcess
