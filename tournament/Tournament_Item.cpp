/*
 * Fills bracket slots and Dice group tiles from player IDs, while names and pictures follow later
 * from the caches. A slot is set in one pass and leaves the late data to its badge. A group tile
 * stores its winner and asks the caches again on every Update. The cache helpers at the end return
 * nothing until the data is there, so they are meant to be called repeatedly.
 */
#include "tournament/Tournament_Item.h"

#include <algorithm>

#include "core/Global.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "core/caches/DownloadTextureManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Theme.h"
#include "tournament/BracketTable.h"

namespace {
// These helpers skip a null reference, so a scene can leave out parts that its cup doesn't use.
void Show(const engine::Ref<engine::ui::Text>& text, bool shown) {
    if (text) text->gameObject().SetActive(shown);
}
void Show(const engine::Ref<engine::ui::Image>& image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}
void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->text = value;
}
}  // namespace

// Works as a reset followed by overrides, and the later step wins, so the order matters. For
// example, a winner with isProgress set first gets "WON", then the last block blanks it again and
// hides the eliminated mark.
void Tournament_Item::Set_Value(const std::string& id, bool isWinner, bool isProgress) {
    Player_ID = id;
    // The badge receives an empty ID in place of the no-player marker, while Player_ID keeps the
    // value as given.
    if (badge) badge->SetPlayer(tournament::IsNoPlayer(id) ? "" : id);
    auto* group = GetComponent<engine::ui::CanvasGroup>();
    if (group) group->alpha = 1;
    if (IMG_PIC) IMG_PIC->sprite = DefaultSprite;
    Show(IMG_KILL, false);
    SetText(TXT_NAME, "");
    SetText(TXT_WIN, "");
    if (IMG_FRAME) {
        const engine::ui::Theme& theme = engine::ui::Theme::Current();
        // Without the empty test, an unfilled slot would be highlighted as the user's whenever
        // Global::UserId is empty too.
        const bool user = !id.empty() && id == Global::UserId;
        IMG_FRAME->color = user ? theme.highlight : theme.row;
        if (TXT_NAME) TXT_NAME->color = user ? theme.buttonText : theme.text;
    }
    // A seat without a player stays dimmed, with no name, result or eliminated mark. The alpha of
    // 1 set above brings a reused slot back to full strength once it gets a player.
    if (id.empty() || tournament::IsNoPlayer(id)) {
        if (group) group->alpha = 0.3f;
        return;
    }
    Show(TXT_WIN, true);
    Show(TXT_NAME, true);
    if (cupRow_.ludoSlots && Round == 3) Show(TXT_WIN, false);
    // The result text assigned further down stays hidden here, because SetText doesn't activate
    // the object. A decided loser in this round therefore shows the eliminated mark but no words.
    if (cupRow_.ludoSlots && Round == 1) {
        if (IMG_MASK) IMG_MASK->SetEnabled(false);
        Show(TXT_WIN, false);
        Show(TXT_NAME, false);
    }
    SetText(TXT_WIN, isWinner ? "WON" : "");
    Show(IMG_KILL, !isWinner);
    if (cupRow_.slotPlaceMarks)
        SetText(TXT_1ST_2ND, isWinner ? "<color=yellow>1ST</color>" : "<color=white>2ND</color>");
    // Places are shown for round 3 only, where they replace the eliminated mark; in other rounds
    // the place text written just above is blanked.
    if (Round == 3) {
        Show(IMG_KILL, false);
        Show(TXT_1ST_2ND, cupRow_.slotPlaceMarks);
    } else if (cupRow_.slotPlaceMarks) {
        SetText(TXT_1ST_2ND, "");
    }
    if (isProgress) {
        SetText(TXT_WIN, "");
        Show(IMG_KILL, false);
        if (cupRow_.slotPlaceMarks) SetText(TXT_1ST_2ND, "");
    }
}

namespace DICE {

// An empty Winner_Id means the group is undecided: the tile shows its size, so 20 IDs give "20p",
// and marks whether the user is among them.
void Dice_Tournament_Group_Item::Set_Value(const std::vector<std::string>& Playerids, const std::string& Winner_Id) {
    if (Winner_Id.empty()) {
        Show(TXT_WON, false);
        const bool you = std::find(Playerids.begin(), Playerids.end(), Global::UserId) != Playerids.end();
        Show(TXT_YouLocation, you);
        Show(TXT_PlayerCount, true);
        SetText(TXT_PlayerCount, std::to_string(Playerids.size()) + "p");
        return;
    }
    Show(TXT_PlayerCount, false);
    Show(TXT_YouLocation, false);
    Show(TXT_WON, true);
    Winner_ID = Winner_Id;
    // Written here because Update skips the no-player marker and would never fill in this text.
    if (tournament::IsNoPlayer(Winner_Id)) SetText(TXT_WON, "No Winner");
}

// Polls because the caches fill over time. The name request comes first, and the avatar is looked
// up only after the name has arrived.
void Dice_Tournament_Group_Item::Update() {
    if (Winner_ID.empty() || tournament::IsNoPlayer(Winner_ID)) return;
    const auto name = tournament::CachedNickName(Winner_ID, true);
    if (!name) return;
    SetText(TXT_WON, *name + " Won");
    if (const auto avatar = tournament::CachedAvatar(Winner_ID); avatar && IMG_WON) IMG_WON->sprite = *avatar;
}

}  // namespace DICE

namespace tournament {

// Nothing is returned both for an unknown player and for a known one whose entry isn't in the
// dictionary, so callers simply try again. Element 0 of an entry is the nickname and element 1 the
// image ID.
std::optional<std::string> CachedNickName(const std::string& playerId, bool ask) {
    auto& names = DownloadPlayerInfoManager::Instance;
    if (!names || playerId.empty()) return std::nullopt;
    if (!names->IsKnown(playerId)) {
        if (ask) names->Insert_PlayerID(playerId);
        return std::nullopt;
    }
    auto info = names->PlayerInfoDic.find(playerId);
    if (info == names->PlayerInfoDic.end()) return std::nullopt;
    return info->second[0];
}

// Queues the picture only. A player missing from PlayerInfoDic gives nothing and starts no
// request, so CachedNickName with ask set has to come first, as in the group tile's Update.
std::optional<engine::ui::Sprite> CachedAvatar(const std::string& playerId) {
    auto& names = DownloadPlayerInfoManager::Instance;
    auto& avatars = DownloadTextureManager::Instance;
    if (!names || !avatars) return std::nullopt;
    auto info = names->PlayerInfoDic.find(playerId);
    if (info == names->PlayerInfoDic.end()) return std::nullopt;
    const std::string& imageId = info->second[1];
    if (!avatars->IsAsked(imageId)) {
        avatars->Insert_ImageID(imageId);
        return std::nullopt;
    }
    auto picture = avatars->ImageDic.find(imageId);
    if (picture == avatars->ImageDic.end()) return std::nullopt;
    return picture->second;
}

}  // namespace tournament
