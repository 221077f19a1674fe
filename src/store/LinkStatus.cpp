/*
 * Turns the stored kind and payload into one line of text, and tells the kinds that count as an
 * alarm from the rest.
 */
#include "store/LinkStatus.h"

using namespace Qt::Literals::StringLiterals;

QString LinkStatus::text() const
{
    switch (m_kind) {
    case Kind::connected: return u"Linked to corvane "_s + m_payload;
    case Kind::failed: return u"Can't reach corvane \u2014 "_s + m_payload;
    case Kind::notCorvane: return m_payload;
    case Kind::demo: return u"Demo mode"_s;
    case Kind::connecting: return u"Connecting\u2026"_s;
    case Kind::unpaired: return u"Pair this computer with corvane to link it."_s;
    case Kind::unknownToServer:
        return u"corvane no longer knows this computer \u2014 pair it again."_s;
    case Kind::identityChanged:
        return u"corvane's identity has changed since this computer was paired (%1). If you "
               "reset or replaced it, pair again."_s.arg(m_payload);
    }
    // Each kind returns from the switch, which has no default, so this only serves a value outside
    // the enum.
    return {};
}

bool LinkStatus::broken() const
{
    // Demo, connecting and unpaired are not faults, so they stay out.
    return m_kind == Kind::failed || m_kind == Kind::notCorvane || m_kind == Kind::unknownToServer
           || m_kind == Kind::identityChanged;
}
