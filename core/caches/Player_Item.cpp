#include "core/caches/Player_Item.h"

#include <algorithm>
#include <cctype>

#include "core/caches/DownloadPlayerInfoManager.h"
#include "core/caches/DownloadTextureManager.h"

bool IsBadgeSkipped(const std::string& playerId) {
    std::string lower = playerId;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.empty() || lower == "no" || lower.find("bot") != std::string::npos;
}

void Player_Item::SetPlayer(const std::string& playerId) {
    PlayerID = playerId;
    if (IMG_Pic) IMG_Pic->sprite = DefaultSprite;
    if (TXT_Name) TXT_Name->text = "";
    if (auto* group = GetComponent<engine::ui::CanvasGroup>()) group->alpha = playerId.empty() ? 0.1f : 1.0f;
}

void Player_Item::Update() {
    auto& names = DownloadPlayerInfoManager::Instance;
    if (IsBadgeSkipped(PlayerID) || !names) return;
    if (!names->IsKnown(PlayerID)) return names->Insert_PlayerID(PlayerID);
    auto info = names->PlayerInfoDic.find(PlayerID);
    if (info == names->PlayerInfoDic.end()) return;
    if (TXT_Name) TXT_Name->text = info->second[0];
    auto& avatars = DownloadTextureManager::Instance;
    const std::string& imageId = info->second[1];
    if (!avatars) return;
    if (!avatars->IsAsked(imageId)) return avatars->Insert_ImageID(imageId);
    auto picture = avatars->ImageDic.find(imageId);
    if (picture != avatars->ImageDic.end() && IMG_Pic) IMG_Pic->sprite = picture->second;
}
