#pragma once
#include <cstddef>
#include <string>

namespace server {

// Identifiers and codes from libsodium's cryptographic random source, so that no ID handed to a
// client can be guessed from another one.
std::string RandomHex(std::size_t bytes);
std::string RandomDigits(std::size_t count);

}  // namespace server
