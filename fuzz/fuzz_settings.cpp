// "settings.json" as the store reads it at start.

#include "RoundTrip.h"
#include "model/JsonCoding.h"

// Decodes each input as settings, first comparing the reading with that of Qt's parser, then
// checking that accepted settings survive encoding and a second decode.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input = fuzzInput(data, size);
    const auto decode = [](QByteArrayView json) { return Json::decodeSettings(json); };
    checkReadsLikeQt(input, decode);
    checkRoundTrip(input, decode, [](const Settings &settings) { return Json::encode(settings); });
    return 0;
}
