#pragma once
#include <cstddef>
#include <string>

namespace server {

// Identifiers and codes from libsodium's cryptographic random source, so that no ID handed to a
// client can be guessed from another one.
std::string RandomHex(std::size_t bytes);
std::string RandomDigits(std::size_t count);
// Uniform in [lo, hi]: the dice, shuffles and draws of the session scripts, which players must
// not be able to predict.
int RandomInt(int lo, int hi);
// Uniform in [0, bound); bound must be at least 1.
std::size_t RandomIndex(std::size_t bound);

}  // namespace server
