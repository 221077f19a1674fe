#pragma once

#include "model/Notice.h"

#include <QString>

// A log line's words as every log shows them (the live flight log, a record's log and the
// report): the notice's text, then the paired computer whose command it records ("You approved
// the launch · Study PC"). Both are cut to their bounds (model/TextBounds); the notice itself is
// never changed.
namespace NoticeText {

QString line(const Notice &notice);

} // namespace NoticeText
