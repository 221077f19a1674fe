// The command request body, as corvane-server reads it from any client on the network.

#include "RoundTrip.h"
#include "model/JsonCoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input = fuzzInput(data, size);
    const auto decode = [](QByteArrayView json) { return Json::decodeCommandRequest(json); };
    checkRoundTrip(input, decode,
                   [](const CommandRequest &request) { return Json::encode(request); });
    return 0;
}
