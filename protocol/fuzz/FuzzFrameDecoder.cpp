// Feeds arbitrary bytes, split at a point taken from the input, to the API-channel decoder and
// re-encodes every object it yields: a decoded frame must encode and decode to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/Frame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = std::min<std::size_t>(data[0], input.size());
    protocol::JsonFrameDecoder decoder;
    decoder.Feed(input.substr(0, split));
    int frames = 0;
    auto drain = [&] {
        while (auto message = decoder.Next()) {
            protocol::JsonFrameDecoder again;
            again.Feed(protocol::EncodeJsonFrame(*message));
            auto copy = again.Next();
            if (!copy || *copy != *message) std::abort();
            ++frames;
        }
    };
    drain();
    decoder.Feed(input.substr(split));
    drain();
    return 0;
}
