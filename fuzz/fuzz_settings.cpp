// "settings.json" as the store reads it at start.

#include "JsonCoding.h"
#include "RoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    checkRoundTrip(
        fuzzInput(data, size), [](QByteArrayView json) { return Json::decodeSettings(json); },
        [](const Settings &settings) { return Json::encode(settings); });
    return 0;
}
