// Any packet data the decoder accepts must encode back to exactly the bytes it came from: the
// encoding is canonical (ascending keys, shortest varints).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/PacketData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto decoded = protocol::DecodePacketData(input);
    if (!decoded) return 0;
    if (protocol::EncodePacketData(*decoded) != input) std::abort();
    (void)decoded->ToString();
    return 0;
}
