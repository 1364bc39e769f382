#pragma once
#include <string>
#include <string_view>

namespace server {

// libsodium's generic hash (BLAKE2b, no key) of the text in lower-case hex: what the store
// keeps in place of a secret it must only recognise again (OTP codes, resume tokens, PINs).
std::string HashHex(std::string_view text);

}  // namespace server
