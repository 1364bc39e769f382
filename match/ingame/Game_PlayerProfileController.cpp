/*
 * Fills the profile panel for one player and decides whether the friend and report buttons can be
 * used. Set_Properties shows what the caller already knows and then starts a chain of two
 * requests: the player's data first, and from its reply the user's friend list. PLAYER_ID ties the
 * steps together, since the friend check and the friend request both read it.
 */
#include "match/ingame/Game_PlayerProfileController.h"

#include <algorithm>
#include <cstdint>

#include "core/Global.h"
#include "core/ReplyTo.h"
#include "core/ShellCalls.h"
#include "platform/backend/Requests.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/TextFormat.h"

namespace ui = engine::ui;

namespace {
void Enable(const engine::Ref<ui::Button>& button, bool enabled) {
    if (button) button->interactable = enabled;
}
}  // namespace

void Game_PlayerProfileController::Awake() {
    if (BTN_AddFriend) BTN_AddFriend->onClick.AddListener(ui::OwnedBy(*this), [this] { Add_Friend(); });
    if (BTN_Report) BTN_Report->onClick.AddListener(ui::OwnedBy(*this), [this] { Report(); });
}

void Game_PlayerProfileController::Set_Properties(const ui::Sprite& sprite, const std::string& nickName,
                                                  const std::string& playerID) {
    // Stored before the requests go out, because OnFriends compares the rows with it.
    PLAYER_ID = playerID;
    if (IMG_PIC) IMG_PIC->sprite = sprite;
    if (TXT_Name) TXT_Name->text = nickName;
    // The panel is reused, and an earlier player may have left the button disabled.
    Enable(BTN_AddFriend, true);
    getPlayerData(PLAYER_ID);
}

void Game_PlayerProfileController::getPlayerData(const std::string& playerid) {
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    backend::LogEventRequest(*client)
        .SetEventKey("LOAD_DATA_PLAYER")
        .SetEventAttribute("Player_ID", playerid)
        .Send(ReplyTo(*this, &Game_PlayerProfileController::OnPlayerData));
}

void Game_PlayerProfileController::OnPlayerData(const backend::Reply& reply) {
    if (reply.HasErrors()) {
        shell::LogErrors(reply.GetErrors());
    } else {
        engine::Log::Info("Player data received from the backend");
        const auto record = reply.GetScriptData().GetData("PlayerData");
        if (record && record->Has("TotalWinning") && TXT_TotalWinning) {
            // An unusable value is caught here so that it costs just this label and the friend
            // list is still requested.
            try {
                TXT_TotalWinning->text = "TotalWinnings:\n" + ui::MoneyText(static_cast<double>(record->GetLong("TotalWinning")));
            } catch (const backend::MalformedData& e) {
                engine::Log::Error(std::string("Unusable total winnings: ") + e.what());
            }
        }
    }
    // Runs after a failed reply too, because the button states do not depend on the winnings.
    getFriends();
}

void Game_PlayerProfileController::getFriends() {
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    backend::LogEventRequest(*client)
        .SetEventKey("PLAYER_FRIEND_LOAD")
        .Send(ReplyTo(*this, &Game_PlayerProfileController::OnFriends));
}

void Game_PlayerProfileController::OnFriends(const backend::Reply& reply) {
    if (reply.HasErrors()) {
        shell::LogErrors(reply.GetErrors());
        return;
    }
    // A reply without "RESULT" counts as an empty friend list, so the player is treated as not yet
    // a friend.
    const auto rows = reply.GetScriptData().GetDataList("RESULT").value_or(std::vector<backend::Data>{});
    const bool isFriend = std::any_of(rows.begin(), rows.end(), [this](const backend::Data& row) {
        return row.GetString("PlayerID").value_or("") == PLAYER_ID;
    });
    if (isFriend) Enable(BTN_AddFriend, false);
    // Outside multi mode both buttons are disabled whatever the friend list says. On a failed
    // reply this is not reached and the buttons stay as they were.
    if (!Global::IsMultiMode) {
        Enable(BTN_AddFriend, false);
        Enable(BTN_Report, false);
    }
}

void Game_PlayerProfileController::Add_Friend() {
    backend::Client* client = shell::BackendClient();
    // Disabled before the request is sent, so a second tap cannot send it twice. It stays disabled
    // if the request fails, until Set_Properties runs again.
    Enable(BTN_AddFriend, false);
    if (!client) return;
    backend::LogEventRequest(*client)
        .SetEventKey("PLAYER_FRIEND_ADD")
        .SetEventAttribute("FriendID", PLAYER_ID)
        .Send([](const backend::Reply& reply) {
            if (reply.HasErrors()) shell::LogErrors(reply.GetErrors());
            else engine::Log::Info("Friend request saved");
        });
}

void Game_PlayerProfileController::Report() {}
