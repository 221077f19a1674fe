// The settings object of the app API, as corvane-server reads it from any client on the
// network, and the server's own file of them.

#include "RoundTrip.h"
#include "model/JsonCoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input = fuzzInput(data, size);
    checkRoundTrip(
        input, [](QByteArrayView json) { return Json::decodeSafetySettings(json); },
        [](const SafetySettings &settings) { return Json::encode(settings); });
    checkRoundTrip(
        input, [](QByteArrayView json) { return Json::decodeKeptSettings(json); },
        [](const KeptSettings &kept) { return Json::encode(kept); });
    return 0;
}
