// The command request body, as corvane-server reads it from any client on the network.

#include "JsonCoding.h"
#include "RoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    checkRoundTrip(
        fuzzInput(data, size), [](QByteArrayView json) { return Json::decodeCommandRequest(json); },
        [](const CommandRequest &request) { return Json::encode(request); });
    return 0;
}
