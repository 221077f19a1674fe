#pragma once

#include <QCoreApplication>
#include <QThread>

// What a completion saw of its own calls: how many, and whether every one ran on the main
// thread. Shared with the completion, which may outlive the test's stack frame.
struct CallLog {
    int calls = 0;
    bool allOnMainThread = true;

    void note()
    {
        ++calls;
        allOnMainThread =
            allOnMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    }
};
