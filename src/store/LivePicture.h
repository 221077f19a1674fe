#pragma once

#include <QDateTime>

// How far the live picture the store holds can be believed. In demo mode the simulator is the
// picture: always live. In linked mode it is the server's only once a good state has come
// from it; until then what the store holds is the start picture or another server's, and no
// screen may show it as the grounds now. After good states, a silence of two seconds makes it
// stale: the last one known, shown as such, until the next good state.
//
// The silence is counted from the tick's own steps, so it follows whatever clock the tick runs
// on; the wall time of the last good state is kept only to say when it was seen.
class LivePicture {
public:
    static constexpr double staleAfterSeconds = 2;

    enum class Kind { live, none, stale };

    // Demo mode (false), or linked mode with nothing yet from the server (true): linking began,
    // or another server was chosen.
    void reset(bool linked);
    // A good state came at `at`. True when the kind changed.
    bool goodState(const QDateTime &at);
    // The tick moved on by `seconds`. True when the kind changed.
    bool advance(double seconds);

    Kind kind() const { return m_kind; }
    // When the last good state came; invalid before the first.
    const QDateTime &lastSeen() const { return m_lastSeen; }

private:
    bool m_linked = false;
    Kind m_kind = Kind::live;
    double m_silentSeconds = 0;
    QDateTime m_lastSeen;
};
