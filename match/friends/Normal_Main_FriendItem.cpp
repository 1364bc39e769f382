/*
 * Drives one row of the friend page. The page calls Set_Properties on each binding, and Update
 * then fills in the name and picture as the caches deliver them, asking for what is missing.
 * Button clicks send backend events and keep the page's FriendIDS in step once a reply without
 * errors arrives.
 */
#include "match/friends/Normal_Main_FriendItem.h"

#include <algorithm>
#include <cctype>

#include "core/DateTime.h"
#include "core/Global.h"
#include "core/ShellCalls.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "core/caches/DownloadTextureManager.h"
#include "match/friends/Normal_Main_Friend.h"
#include "platform/backend/Requests.h"

namespace {

std::int64_t NowStamp() { return Global::ConvertToTimestamp(DateTime::UtcNow()); }

// True for an empty id and for "no" in any case, such as "NO". The unsigned char parameter matters
// because tolower is undefined for negative char values.
bool IsNoPlayer(const std::string& id) {
    std::string lower = id;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.empty() || lower == "no";
}

// Without a client the event is dropped and onReply is not called.
void Send(const char* key, const std::string& friendId, backend::ReplyCallback onReply) {
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    backend::LogEventRequest(*client).SetEventKey(key).SetEventAttribute("FriendID", friendId).Send(std::move(onReply));
}

// Looked up at each use, so a late reply works on the page that is current by then; callers must
// check for null.
Normal_Main_Friend* Page() { return Normal_Main_Friend::Instance.get(); }

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class Widget>
void SetShown(const engine::Ref<Widget>& widget, bool shown) {
    if (widget) widget->gameObject().SetActive(shown);
}

}  // namespace

void Normal_Main_FriendItem::Start() {
    if (BTN_Add) BTN_Add->onClick.AddListener(engine::ui::OwnedBy(*this), [this] { Click_Add(); });
    if (BTN_Remove) BTN_Remove->onClick.AddListener(engine::ui::OwnedBy(*this), [this] { Click_Remove(); });
    if (BTN_Buzz) {
        BTN_Buzz->onClick.AddListener(engine::ui::OwnedBy(*this), [this] { Click_Buzz(); });
        // Stays locked until Update has the player's info and can check the time of the last buzz.
        BTN_Buzz->interactable = false;
    }
}

void Normal_Main_FriendItem::Set_Properties(const std::string& playerID, const std::string& nickName, bool playerOnline,
                                            bool isSelected) {
    PLAYERID = playerID;
    IsOnline = playerOnline;
    if (TXT_NAME) TXT_NAME->text = nickName;
    SetShown(IMG_Online, playerOnline);
    SetShown(IMG_Offline, !playerOnline);
    SetShown(BTN_Buzz, !playerOnline);
    if (Toggle_Select) {
        Toggle_Select->interactable = playerOnline;
        // Set without notifying, so binding a row does not call Change_Select as if the player had
        // clicked.
        Toggle_Select->SetIsOnWithoutNotify(playerOnline && isSelected);
    }
    // A chosen friend who is shown offline cannot play: they leave the selection.
    if (isSelected && !playerOnline && Page()) Page()->Change_Select(playerID, false);
    // Without a page the list is empty, and the row offers to add the player.
    const auto& friends = Page() ? Page()->FriendIDS : std::vector<std::string>{};
    const bool isFriend = std::find(friends.begin(), friends.end(), playerID) != friends.end();
    SetShown(BTN_Add, !isFriend);
    SetShown(BTN_Remove, isFriend);
}

void Normal_Main_FriendItem::Update() {
    if (IsNoPlayer(PLAYERID)) return;
    auto& names = DownloadPlayerInfoManager::Instance;
    if (!names) return;
    if (!names->IsKnown(PLAYERID)) return names->Insert_PlayerID(PLAYERID);
    auto info = names->PlayerInfoDic.find(PLAYERID);
    // A known id can still lack an entry here; the row then tries again on the next frame.
    if (info == names->PlayerInfoDic.end()) return;
    if (BTN_Buzz) {
        auto last = Global::PlayerBuzzTimeDic.find(PLAYERID);
        // A buzz at second 1000 keeps the button locked through 1120 and frees it at 1121.
        BTN_Buzz->interactable = last == Global::PlayerBuzzTimeDic.end() || NowStamp() - last->second > kBuzzLockSeconds;
    }
    // The cached name replaces the nickname given to Set_Properties.
    if (TXT_NAME) TXT_NAME->text = info->second[0];
    auto& avatars = DownloadTextureManager::Instance;
    const std::string& imageId = info->second[1];
    if (!avatars || imageId.empty()) return;
    if (!avatars->IsAsked(imageId)) return avatars->Insert_ImageID(imageId);
    auto picture = avatars->ImageDic.find(imageId);
    if (picture != avatars->ImageDic.end() && IMG_PIC) IMG_PIC->sprite = picture->second;
}

void Normal_Main_FriendItem::Click_Buzz() {
    // Stored by player id outside the row and before sending, so the lock survives a rebinding and
    // holds even if the request fails.
    Global::PlayerBuzzTimeDic[PLAYERID] = NowStamp();
    if (BTN_Buzz) BTN_Buzz->interactable = false;
    Send("PLAYER_FRIEND_BUZZ", PLAYERID, [](const backend::Reply& reply) {
        if (reply.HasErrors()) shell::LogErrors(reply.GetErrors());
    });
}

void Normal_Main_FriendItem::Click_Add() {
    SetShown(BTN_Add, false);
    // The id is copied because the row may be gone or show someone else when the reply comes. A
    // refresh may have listed the friend already, hence the search before adding.
    Send("PLAYER_FRIEND_ADD", PLAYERID, [id = PLAYERID](const backend::Reply& reply) {
        if (reply.HasErrors()) return shell::LogErrors(reply.GetErrors());
        if (auto* page = Page(); page && std::find(page->FriendIDS.begin(), page->FriendIDS.end(), id) == page->FriendIDS.end())
            page->FriendIDS.push_back(id);
    });
}

void Normal_Main_FriendItem::Click_Remove() {
    Send("PLAYER_FRIEND_REMOVE", PLAYERID, [id = PLAYERID](const backend::Reply& reply) {
        if (reply.HasErrors()) return shell::LogErrors(reply.GetErrors());
        if (auto* page = Page()) std::erase(page->FriendIDS, id);
    });
    // The row goes at once, without waiting for the reply, so the callback above must not capture
    // this.
    engine::Destroy(gameObject());
}
