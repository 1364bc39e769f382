#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace server::auth {

// argon2id through libsodium. The cost is a setting: production keeps libsodium's interactive
// limits, tests lower them so that a login takes microseconds.
struct HashCost {
    unsigned long long opsLimit = 2;
    std::size_t memLimitBytes = 64u << 20;
};

class PasswordHasher {
public:
    explicit PasswordHasher(HashCost cost);
    std::string Hash(std::string_view password) const;
    bool Verify(std::string_view hash, std::string_view password) const;

private:
    HashCost cost;
};

// 6 to 12 characters with at least one digit and one ASCII letter; other characters allowed.
bool MeetsPasswordRule(std::string_view password);

}  // namespace server::auth
