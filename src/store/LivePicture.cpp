#include "store/LivePicture.h"

void LivePicture::reset(bool linked)
{
    *this = LivePicture();
    m_linked = linked;
    m_kind = linked ? Kind::none : Kind::live;
}

bool LivePicture::goodState(const QDateTime &at)
{
    if (!m_linked)
        return false;
    m_lastSeen = at;
    m_silentSeconds = 0;
    return std::exchange(m_kind, Kind::live) != Kind::live;
}

bool LivePicture::advance(double seconds)
{
    if (!m_linked || m_kind != Kind::live)
        return false;
    m_silentSeconds += seconds;
    // Forty ticks of 0.05 s add up to a hair under two seconds in floating point.
    if (m_silentSeconds < staleAfterSeconds - 1e-9)
        return false;
    m_kind = Kind::stale;
    return true;
}
