/*
 * Fills badges by polling the two caches. The first call for an unknown player queues the ID, and
 * later calls find the nickname and image ID, then pass the image ID on to the avatar cache in the
 * same way. Waiting needs no callback or state in the badge.
 */
#include "core/caches/Player_Item.h"

#include <algorithm>
#include <cctype>

#include "core/caches/DownloadPlayerInfoManager.h"
#include "core/caches/DownloadTextureManager.h"

bool IsBadgeSkipped(const std::string& playerId) {
    std::string lower = playerId;
    // Taking unsigned char keeps tolower defined for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.empty() || lower == "no" || lower.find("bot") != std::string::npos;
}

void Player_Item::SetPlayer(const std::string& playerId) {
    PlayerID = playerId;
    // A reused badge must be cleared here, since the cache functions leave the widgets untouched
    // until data arrives.
    if (IMG_Pic) IMG_Pic->sprite = DefaultSprite;
    if (TXT_Name) TXT_Name->text = "";
    if (auto* group = GetComponent<engine::ui::CanvasGroup>()) group->alpha = playerId.empty() ? 0.1f : 1.0f;
}

void Player_Item::Update() {
    if (!IsBadgeSkipped(PlayerID)) ShowCachedPlayer(PlayerID, TXT_Name.get(), IMG_Pic.get());
}

void ShowCachedPlayer(const std::string& playerId, engine::ui::Text* name, engine::ui::Image* picture) {
    auto& names = DownloadPlayerInfoManager::Instance;
    if (!names) return;
    if (!names->IsKnown(playerId)) return names->Insert_PlayerID(playerId);
    auto info = names->PlayerInfoDic.find(playerId);
    if (info == names->PlayerInfoDic.end()) return;
    if (name) name->text = info->second[0];
    ShowCachedAvatar(info->second[1], picture);
}

bool ShowCachedAvatar(const std::string& imageId, engine::ui::Image* picture) {
    auto& avatars = DownloadTextureManager::Instance;
    if (!avatars) return false;
    if (!avatars->IsAsked(imageId)) {
        // An empty ID is ignored there, so the picture already set stays.
        avatars->Insert_ImageID(imageId);
        return false;
    }
    auto found = avatars->ImageDic.find(imageId);
    if (found == avatars->ImageDic.end()) return false;
    if (picture) picture->sprite = found->second;
    return true;
}
