// "settings.json" as the store reads it at start.

#include "JsonCoding.h"
#include "RoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input = fuzzInput(data, size);
    const auto decode = [](QByteArrayView json) { return Json::decodeSettings(json); };
    checkReadsLikeQt(input, decode);
    checkRoundTrip(input, decode, [](const Settings &settings) { return Json::encode(settings); });
    return 0;
}
