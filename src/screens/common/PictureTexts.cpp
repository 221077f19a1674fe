/*
 * Turns the state of the picture and of the link into the sentences of linked mode. The picture's
 * kind picks the headline and the map's title, the link's kind picks the explanation, and
 * address() supplies the server's name for it. Nothing is kept between calls.
 */
#include "screens/common/PictureTexts.h"

#include "design/LocaleFormat.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString lastSeen(const LivePicture &picture)
{
    return u"Last seen "_s + LocaleFormat::shortTime(picture.lastSeen());
}

} // namespace

namespace PictureTexts {

Headline headline(const LivePicture &picture)
{
    if (picture.kind() == LivePicture::Kind::stale)
        return {lastSeen(picture) + u" \u2014 "_s, u"not connected"_s, u"."_s};
    return {u"Not "_s, u"connected"_s, u" to corvane."_s};
}

QString lede(const LinkStatus &status, const Settings &settings)
{
    switch (status.kind()) {
    case LinkStatus::Kind::failed:
        return u"Corvane can't reach "_s + address(settings) + u" \u2014 "_s + status.payload()
               + u" Check that the server is on and this computer is on the same network."_s;
    case LinkStatus::Kind::notCorvane:
        return status.payload() + u" Check the host and the port in Settings."_s;
    case LinkStatus::Kind::connected:
        // The link itself is up here, so the sentence speaks of silence and sends nobody to check
        // the network.
        return u"Nothing has come from corvane at "_s + address(settings)
               + u" for a moment; Corvane keeps asking."_s;
    case LinkStatus::Kind::unpaired:
    case LinkStatus::Kind::unknownToServer:
    case LinkStatus::Kind::identityChanged: return status.text();
    // These two leave the switch for the general sentence below. Without a default label the
    // compiler can warn when a kind is added.
    case LinkStatus::Kind::connecting:
    case LinkStatus::Kind::demo: break;
    }
    return u"Corvane is asking corvane at "_s + address(settings) + u" for the live picture."_s;
}

QString mapTitle(const LivePicture &picture)
{
    switch (picture.kind()) {
    case LivePicture::Kind::live: break;
    case LivePicture::Kind::none: return u"No live picture yet"_s;
    case LivePicture::Kind::stale:
        return u"Your grounds, last seen "_s + LocaleFormat::shortTime(picture.lastSeen());
    }
    return u"Your grounds, live"_s;
}

QString address(const Settings &settings)
{
    // A colon in the host marks an IPv6 address; the brackets keep its own colons apart from the
    // one before the port.
    const QString host = settings.host.contains(u':') ? u'[' + settings.host + u']' : settings.host;
    return host + u':' + QString::number(settings.port);
}

} // namespace PictureTexts
