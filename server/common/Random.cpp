/*
 * Draws identifiers, digits and bounded numbers from libsodium; each public function first makes
 * sure the library is initialised.
 */
#include "server/common/Random.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace server {
namespace {
void EnsureSodium() {
    // Initialised once, on the first call; later calls only test the stored result.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium failed to initialise");
}
}  // namespace

std::string RandomHex(std::size_t bytes) {
    EnsureSodium();
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    // One char extra for the terminator sodium_bin2hex writes: 4 bytes need 9 chars, and pop_back
    // leaves the 8 digits.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
    hex.pop_back();
    return hex;
}

std::string RandomDigits(std::size_t count) {
    EnsureSodium();
    std::string digits;
    for (std::size_t i = 0; i < count; ++i) digits.push_back(static_cast<char>('0' + randombytes_uniform(10)));
    return digits;
}

int RandomInt(int lo, int hi) {
    EnsureSodium();
    // Both ends count: for 1 to 6 the bound is 6, so 0 to 5 is drawn and 1 added.
    return lo + static_cast<int>(randombytes_uniform(static_cast<std::uint32_t>(hi - lo + 1)));
}

std::size_t RandomIndex(std::size_t bound) {
    EnsureSodium();
    return randombytes_uniform(static_cast<std::uint32_t>(bound));
}

}  // namespace server
