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
    }
    return {};
}
