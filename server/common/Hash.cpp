/*
 * Turns a text, with or without a key, into a fixed-length digest: 32 bytes written as 64 hex
 * digits.
 */
#include "server/common/Hash.h"

#include <sodium.h>

namespace server {

std::string HashHex(std::string_view text, std::string_view key) {
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                       key.empty() ? nullptr : reinterpret_cast<const unsigned char*>(key.data()), key.size());
    // Two digits per byte, plus the terminator that sodium_bin2hex writes.
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

}  // namespace server
