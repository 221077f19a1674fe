#pragma once

#include <QString>
#include <QtGlobal>

#include <random>

// How long the soaks run and which random draws they make, from the environment, so a short
// run under the sanitizers and a long run before a release share one test.
namespace Soak {

// The variable's value as a number, or the fallback when it is unset or not a number.
inline double number(const char *name, double fallback)
{
    bool ok = false;
    const double value = qEnvironmentVariable(name).toDouble(&ok);
    return ok && value > 0 ? value : fallback;
}

// CORVANE_SOAK_SEED when set, so a failure can be replayed; otherwise a fresh one. Failure
// messages carry it.
inline quint64 seed()
{
    bool ok = false;
    const quint64 given = qEnvironmentVariable("CORVANE_SOAK_SEED").toULongLong(&ok);
    if (ok)
        return given;
    std::random_device source;
    return (quint64(source()) << 32) | source();
}

} // namespace Soak
