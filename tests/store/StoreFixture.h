#pragma once

#include "store/AppStore.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

// A store on its own empty data folder, driven by clocks the test moves by hand: both run on
// together with each tick, and the wall clock alone can be set, as a user or NTP would.
class StoreFixture {
public:
    StoreFixture();

    // Makes a store that reads whatever the data folder holds now, and waits until it has
    // read its pairing.
    AppStore &makeStore();
    // Keeps a pairing in the data folder as pairing does, for the next store to find.
    void pairWith(const Pairing &pairing);
    // The same with a server that is nowhere: a certificate of its own and a made-up token, for
    // a store that must be paired but never reaches a server.
    void pairWithAServerNowhere();
    AppStore &store() { return *m_store; }

    // Moves both clocks on and runs one tick.
    void tickAfter(double seconds);
    // Sets the wall clock on (back, when negative) without a tick; the monotonic clock stays.
    void setWallClock(std::chrono::milliseconds by);
    // Ticks every 50 ms of clock time for the given span.
    void run(double seconds);

    QString filePath(const QString &name) const;
    // Once the store's saves have reached the disk.
    QByteArray readFile(const QString &name) const;
    // Also once the store's saves are on the disk, so none of them lands on top.
    void writeFile(const QString &name, const QByteArray &bytes) const;

    // The wall clock.
    QDateTime now;
    StoreClocks::Monotonic monotonic;

private:
    QTemporaryDir m_home;
    std::unique_ptr<AppStore> m_store;
};
