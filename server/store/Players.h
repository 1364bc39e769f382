#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/store/Db.h"

namespace server::store {

constexpr int kStatusBlocked = 0;
constexpr int kStatusActive = 1;

struct PlayerRecord {
    std::string id;
    std::string phone;
    std::string passwordHash;
    std::string fullName;
    std::string nickName;
    std::string imageId;
    std::string sex;
    std::string dob;
    std::string email;
    std::string referral;
    std::string deviceId;
    std::int64_t coins = 0;
    std::int64_t cash = 0;
    std::int64_t totalWinning = 0;
    bool firstDeposit = false;
    bool firstLogin = false;
    int status = kStatusActive;
};

struct NewPlayer {
    std::string phone;
    std::string passwordHash;
    std::string fullName;
    std::string sex;
    std::string dob;
    std::string email;
    std::string referral;
    std::string deviceId;
    std::string nickName;  // empty: none yet
};

struct PlayerLocation {
    std::string gameName;
    std::string sceneName;
    std::string gameId;
    std::string version;
};

// The players table. Balances are read here but written only by the Ledger.
class Players {
public:
    explicit Players(Db& db) : db(db) {}

    // Returns the new player's ID, or nothing when the phone number (or nickname) is taken.
    std::optional<std::string> Create(const NewPlayer& player, std::int64_t nowMs);
    std::optional<PlayerRecord> FindById(std::string_view id);
    std::optional<PlayerRecord> FindByPhone(std::string_view phone);
    std::optional<int> Status(std::string_view id);

    bool SetPasswordHash(std::string_view id, std::string_view hash);
    bool SetDeviceId(std::string_view id, std::string_view deviceId);
    // False when another player already has the nickname (compared without letter case).
    bool SetNickName(std::string_view id, std::string_view nickName);
    bool SetImageId(std::string_view id, std::string_view imageId);
    bool SetStatus(std::string_view id, int status);
    bool SetLocation(std::string_view id, const PlayerLocation& location, std::int64_t nowMs);

private:
    std::optional<PlayerRecord> FindBy(std::string_view sql, std::string_view key);
    bool Update(std::string_view sql, std::string_view id, std::string_view value);

    Db& db;
};

}  // namespace server::store
