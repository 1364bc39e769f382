// Any real-time payload the decoder accepts must encode back to exactly the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/Realtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto decoded = protocol::DecodeRtPayload(input);
    if (!decoded) return 0;
    if (protocol::EncodeRtPayload(*decoded) != input) std::abort();
    return 0;
}
