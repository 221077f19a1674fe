#pragma once

#include "model/Settings.h"
#include "store/LinkStatus.h"
#include "store/LivePicture.h"

#include <QString>

// What the screens say in linked mode while the live picture is not the grounds now: before
// the first good state ("Not connected to corvane."), and once states stop coming ("Last seen
// 21:04 — not connected."). The overview and the live page say the same.
namespace PictureTexts {

struct Headline {
    QString lead;
    QString emphasis;
    QString tail;

    friend bool operator==(const Headline &, const Headline &) = default;
};

// For a picture that is not live.
Headline headline(const LivePicture &picture);
// Why, and what to check: "Corvane can't reach corvane.local:8765 — Host corvane.local not
// found. Check that the server is on and this computer is on the same network."
QString lede(const LinkStatus &status, const Settings &settings);
// The map's title: "Your grounds, live", "No live picture yet" or "Your grounds, last seen
// 21:04".
QString mapTitle(const LivePicture &picture);

// "corvane.local:8765", "[fd00::1]:8765".
QString address(const Settings &settings);

} // namespace PictureTexts
