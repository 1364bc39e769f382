#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/Db.h"

namespace server::store {

struct UploadRecord {
    std::string id;
    std::string ownerId;
    std::string contentType;
    std::int64_t sizeBytes = 0;
};

struct PlayerName {
    std::string id;
    std::string nickName;
};

// Uploaded files (their bytes live in the data folder under the ID), push registrations per
// device, and the friends table.
class Media {
public:
    explicit Media(Db& db) : db(db) {}

    void AddUpload(const UploadRecord& upload, std::int64_t nowMs);
    std::optional<UploadRecord> FindUpload(std::string_view id);

    // One row per push ID: a device that registers again, possibly for another player, replaces
    // its earlier registration.
    void RegisterPush(std::string_view playerId, std::string_view deviceOs, std::string_view pushId,
                      std::string_view deviceId, std::int64_t nowMs);
    std::vector<std::string> PushIdsOf(std::string_view playerId);

    // Friendship is mutual: both directions are stored together.
    void AddFriends(std::string_view a, std::string_view b, std::int64_t nowMs);
    bool AreFriends(std::string_view a, std::string_view b);
    // False when the two were not friends.
    bool RemoveFriends(std::string_view a, std::string_view b);
    // The player's friends by nickname (empty when none yet), ordered by nickname.
    std::vector<PlayerName> FriendsOf(std::string_view playerId);
    // Active players other than `excludeId` whose nickname holds the keyword (letter case
    // ignored) or whose ID is the keyword, ordered by nickname; at most `limit`.
    std::vector<PlayerName> SearchPlayers(std::string_view keyword, std::string_view excludeId, int limit);

private:
    Db& db;
};

}  // namespace server::store
