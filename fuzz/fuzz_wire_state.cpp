// The state document of the server's app API: everything a server on the network sends.

#include "RoundTrip.h"
#include "model/JsonCoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input = fuzzInput(data, size);
    const auto decode = [](QByteArrayView json) {
        return Json::decodeLiveState(json, JsonForm::wire);
    };
    checkRoundTrip(input, decode,
                   [](const LiveState &state) { return Json::encode(state, JsonForm::wire); });
    return 0;
}
