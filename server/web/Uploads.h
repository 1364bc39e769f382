#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "server/common/Clock.h"
#include "server/net/PlayerPush.h"
#include "server/store/Db.h"
#include "server/store/Media.h"
#include "server/store/Players.h"

namespace server::web {

struct HttpResult {
    unsigned status = 200;
    std::string contentType = "text/plain";
    std::string body;
};

// Avatar uploads. An upload address carries a single-use ticket bound to the player who asked
// for it; the stored file is named by an ID the server generates (the client's file name is
// ignored), and is served back only by that ID. An upload is decoded whole and stored as the
// PNG of its pixels, so what is served is only ever a picture the server encoded itself.
class Uploads {
public:
    static constexpr std::size_t kMaxImageBytes = 2u << 20;
    // Avatars are sent at 100 pixels a side; the cap bounds what one upload may make us decode.
    static constexpr int kMaxImageSide = 2048;

    Uploads(store::Db& db, const Clock& clock, std::filesystem::path folder, net::PlayerPush& push);

    // The HTTP channel's address as clients reach it ("http://127.0.0.1:7351"); set once bound.
    void SetBaseUrl(std::string url) { baseUrl = std::move(url); }
    std::string NewUploadUrl(const std::string& playerId);
    std::string DownloadUrl(std::string_view uploadId) const;

    // A multipart form posted to an upload address (the path after "/upload/").
    HttpResult Receive(std::string_view ticket, std::string_view contentType, std::string_view body);
    // The file behind a download address (the path after "/download/").
    HttpResult Send(std::string_view uploadId);

private:
    struct Ticket {
        std::string playerId;
        std::int64_t expiresMs;
        std::uint64_t serial;  // issue order: the oldest goes first
    };
    static constexpr std::int64_t kTicketLifetimeMs = 10 * 60 * 1000;
    // Live addresses per player; asking for another drops the player's oldest, so a client that
    // asks in a loop cannot grow the table.
    static constexpr std::size_t kMaxTicketsPerPlayer = 4;

    void DropOldestTicketsOf(const std::string& playerId);

    store::Media media;
    store::Players players;
    const Clock& clock;
    std::filesystem::path folder;
    net::PlayerPush& push;
    std::string baseUrl;
    std::map<std::string, Ticket, std::less<>> tickets;
    std::uint64_t nextSerial = 0;
};

// The bytes of the form field named `field`, or none when the form has no such field.
std::optional<std::string_view> MultipartField(std::string_view contentType, std::string_view body,
                                               std::string_view field);
// "image/png" or "image/jpeg" by the file's first bytes, else none.
std::optional<std::string> ImageTypeOf(std::string_view bytes);
// Upload IDs are 32 lower-case hex digits; nothing else reaches the file system.
bool IsUploadId(std::string_view id);

}  // namespace server::web
