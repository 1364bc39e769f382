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
    call.Ok(Json{{"PlayerData", store::OwnRecord(*own)}});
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

bool IsValidNickName(std::string_view nick) {
    std::size_t length = Utf8Chars(nick);
    if (length == 0 || length > 10) return false;
    for (unsigned char c : nick)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

void AddPlayerEvents(EventTable& table, Services& s) {
    table.Add("LOAD_DATA_PLAYER", [&s](EventCall& call) { LoadDataPlayer(call, s); });
    table.Add("PLAYER_STATUS_UPDATE", [&s](EventCall& call) { PlayerStatusUpdate(call, s); });
    table.Add("REGISTER_PLAYER_NICK", [&s](EventCall& call) { RegisterNick(call, s); });
    table.Add("REGISTER_PLAYER_IMG_ID", [&s](EventCall& call) { RegisterImage(call, s); });
}

void AddBlockedGuard(EventTable& table, Services& s) {
    table.SetGuard(
        [&s](EventCall& call) {
            auto status = store::Players(s.db).Status(call.PlayerId());
            if (status && *status != store::kStatusBlocked) return false;
            call.Fail(Json{{"action", "Block"}});
            return true;
        },
        {"LOAD_DATA_PLAYER", "PLAYER_STATUS_UPDATE"});
}

}  // namespace server::events
