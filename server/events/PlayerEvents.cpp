// The player's own record, other players' public records, the status report and the nickname
// and avatar registrations.
#include "protocol/Messages.h"
#include "server/common/Version.h"
#include "server/common/JsonRead.h"
#include "server/events/EventTable.h"
#include "server/events/Services.h"
#include "server/store/Media.h"
#include "server/store/PlayerJson.h"
#include "server/store/Players.h"

namespace server::events {
namespace {

void LoadDataPlayer(EventCall& call, Services& s) {
    store::Players players(s.db);
    if (call.Has("Player_ID")) {
        auto other = call.Text("Player_ID", 64);
        if (!other) return;
        Json data = Json::object();
        // An unknown player is not an error: the app then stops asking for that ID.
        if (auto record = players.FindById(*other)) data["PlayerData"] = store::PublicRecord(*record);
        call.Ok(std::move(data));
        return;
    }
    auto own = players.FindById(call.PlayerId());
    if (!own) return call.Fail(protocol::MakeErrorRecord("unknownPlayer"));
    // The app asks for its own record often (every balance refresh): written without a Json.
    call.Ok([&own](protocol::JsonFrameWriter& out) {
        out.BeginObject("PlayerData");
        store::WriteOwnRecord(out, *own);
        out.EndObject();
    });
}

void PlayerStatusUpdate(EventCall& call, Services& s) {
    store::PlayerLocation location;
    auto deviceId = call.Text("DeviceID");
    if (!deviceId) return;
    auto gameName = call.Text("LastGameName", 32);
    if (!gameName) return;
    auto sceneName = call.Text("LastSceneName", 32);
    if (!sceneName) return;
    auto gameId = call.Text("LastGameID", 128);
    if (!gameId) return;
    auto version = call.Text("Version", 32);
    if (!version) return;
    if (IsOlderVersion(*version, s.requiredVersion))
        return call.Fail(Json{{"action", "Version"}, {"value", s.requiredVersion}});
    store::Players players(s.db);
    auto own = players.FindById(call.PlayerId());
    if (!own) return call.Fail(protocol::MakeErrorRecord("unknownPlayer"));
    if (own->status == store::kStatusBlocked) return call.Fail(Json{{"action", "Block"}});
    players.SetLocation(call.PlayerId(), {*gameName, *sceneName, *gameId, *version}, s.clock.NowMs());
    call.Client().state.sceneName = *sceneName;
    call.Ok(Json{{"PlayerData", store::OwnRecord(*own)}});
}

void RegisterNick(EventCall& call, Services& s) {
    auto nick = call.Text("NickName", 64);
    if (!nick) return;
    if (!IsValidNickName(*nick)) return call.Fail(Json{{"error", "invalidNickName"}});
    if (!store::Players(s.db).SetNickName(call.PlayerId(), *nick)) return call.Fail(Json{{"error", "nickNameTaken"}});
    call.Ok();
}

void RegisterImage(EventCall& call, Services& s) {
    auto imageId = call.Text("ImageID", 64);
    if (!imageId) return;
    auto upload = store::Media(s.db).FindUpload(*imageId);
    // Only the caller's own uploads can become the caller's avatar.
    if (!upload || upload->ownerId != call.PlayerId()) return call.Fail(Json{{"error", "unknownUpload"}});
    store::Players(s.db).SetImageId(call.PlayerId(), *imageId);
    call.Ok();
}

}  // namespace

namespace {
// The next code point of well-formed UTF-8, or none (overlong forms, surrogates, truncation).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || text.size() - pos <= static_cast<std::size_t>(extra)) return std::nullopt;
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Characters that hide, reorder or fake text where other players see the name: controls,
// blanks of every width, zero-width and joiner characters, bidirectional controls, tags and
// variation selectors, and the brackets of rich-text markup.
bool IsRefusedInNickName(char32_t c) {
    if (c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || c == '<' || c == '>') return true;
    struct Range {
        char32_t first, last;
    };
    static constexpr Range kRanges[] = {
        {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160}, {0x1680, 0x1680}, {0x180B, 0x180F},
        {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x206F}, {0x3000, 0x3000}, {0x3164, 0x3164},
        {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFF}, {0x1D173, 0x1D17A},
        {0xE0000, 0xE0FFF},
    };
    for (const Range& r : kRanges)
        if (c >= r.first && c <= r.last) return true;
    return false;
}
}  // namespace

bool IsValidNickName(std::string_view nick) {
    std::size_t length = 0;
    for (std::size_t pos = 0; pos < nick.size();) {
        auto c = NextCodePoint(nick, pos);
        if (!c || IsRefusedInNickName(*c) || ++length > kMaxNickNameChars) return false;
    }
    return length > 0;
}

void AddPlayerEvents(EventTable& table, Services& s) {
    table.Add("LOAD_DATA_PLAYER", [&s](EventCall& call) { LoadDataPlayer(call, s); });
    table.Add("PLAYER_STATUS_UPDATE", [&s](EventCall& call) { PlayerStatusUpdate(call, s); });
    table.Add("REGISTER_PLAYER_NICK", [&s](EventCall& call) { RegisterNick(call, s); });
    table.Add("REGISTER_PLAYER_IMG_ID", [&s](EventCall& call) { RegisterImage(call, s); });
}

void AddBlockedGuard(EventTable& table, net::Router& router, Services& s) {
    auto blocked = [&s](const std::string& playerId) {
        auto status = store::Players(s.db).Status(playerId);
        return !status || *status == store::kStatusBlocked;
    };
    table.SetGuard(
        [blocked](EventCall& call) {
            if (!blocked(call.PlayerId())) return false;
            call.Fail(Json{{"action", "Block"}});
            return true;
        },
        {"LOAD_DATA_PLAYER", "PLAYER_STATUS_UPDATE"});
    // The session stays up so that those two can tell the app; matchmaking, challenges,
    // uploads and push registration are refused like the other events.
    router.SetGuard(
        [blocked](const net::Connection& connection, net::Reply& reply) {
            if (blocked(connection.state.playerId)) reply.Fail(Json{{"action", "Block"}});
        },
        {protocol::kLogEventRequest});
}

}  // namespace server::events
