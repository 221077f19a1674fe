#pragma once

class QProcess;

// The daemons a test starts must not outlive it, also when it crashes or CTest kills it on a
// time-out.
namespace ChildProcess {

// Call before start(): the child gets SIGTERM when the test process dies.
void prepare(QProcess &process);
// Asks the child to end, and kills it if it does not.
void stop(QProcess &process);

} // namespace ChildProcess
