// The state document of the server's app API: everything a server on the network sends.

#include "JsonCoding.h"
#include "RoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    checkRoundTrip(
        fuzzInput(data, size),
        [](QByteArrayView json) { return Json::decodeLiveState(json, JsonForm::wire); },
        [](const LiveState &state) { return Json::encode(state, JsonForm::wire); });
    return 0;
}
