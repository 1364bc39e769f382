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

private:
    Db& db;
};

}  // namespace server::store
