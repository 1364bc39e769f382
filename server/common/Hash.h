#pragma once
#include <string>
#include <string_view>

namespace server {

// libsodium's generic hash (BLAKE2b) of the text in lower-case hex: what the store keeps in
// place of a secret it must only recognise again (OTP codes, resume tokens, PINs). With a key
// (16 to 64 bytes) only its holder can make or check the hash: a copy of the store alone then
// cannot be searched for short secrets such as six-digit codes.
std::string HashHex(std::string_view text, std::string_view key = {});

}  // namespace server
