#pragma once

#include "link/BoundedReply.h"
#include "link/HttpAnswer.h"
#include "link/Link.h"

namespace SettingsResponse {

// What a finished request of the settings resource amounts to, held to `bounds`: the settings as
// the server keeps them, or why not. A 400 with the server's sentence is a refusal of the
// settings sent.
Link::SettingsResult read(const HttpAnswer &answer, const BoundedReply::Bounds &bounds);

} // namespace SettingsResponse
