/*
 * Hashes and verifies passwords with libsodium, and checks a password's form. The hash text
 * carries its own salt and cost, so Verify needs no setting and hashes made at an earlier cost
 * still verify.
 */
#include "server/auth/PasswordHasher.h"

#include <sodium.h>

#include <stdexcept>

#include "server/common/Random.h"

namespace server::auth {

PasswordHasher::PasswordHasher(HashCost c) : cost(c) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
    // libsodium refuses limits under its minimum, so lower settings are raised to it.
    if (cost.opsLimit < crypto_pwhash_OPSLIMIT_MIN) cost.opsLimit = crypto_pwhash_OPSLIMIT_MIN;
    if (cost.memLimitBytes < crypto_pwhash_MEMLIMIT_MIN) cost.memLimitBytes = crypto_pwhash_MEMLIMIT_MIN;
}

std::string PasswordHasher::Hash(std::string_view password) const {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost.opsLimit, cost.memLimitBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

bool PasswordHasher::Verify(std::string_view hash, std::string_view password) const {
    // A copy, since libsodium needs a terminating zero and a string_view need not have one.
    std::string text(hash);
    return crypto_pwhash_str_verify(text.c_str(), password.data(), password.size()) == 0;
}

bool MeetsPasswordRule(std::string_view password) {
    // The size is in bytes, so a UTF-8 character outside ASCII counts as two or more.
    if (password.size() < 6 || password.size() > 12) return false;
    bool digit = false, letter = false;
    for (char c : password) {
        if (c >= '0' && c <= '9') digit = true;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) letter = true;
    }
    return digit && letter;
}

}  // namespace server::auth
