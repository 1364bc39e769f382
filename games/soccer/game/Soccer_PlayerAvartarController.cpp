/*
 * Keeps one player's badge filled in by polling: each Update looks at ID and takes the name and
 * picture from fixed text, the user's own globals or the download caches. Data not there yet is
 * requested and picked up on a later frame. The status methods run apart from this and share
 * IsActive, which Disconnected clears.
 */
#include "games/soccer/game/Soccer_PlayerAvartarController.h"

#include <algorithm>
#include <cctype>

#include "core/Global.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "core/caches/DownloadTextureManager.h"
#include "match/ingame/ChatLine.h"

namespace SOCCER {
namespace {

// Matches "cpu" anywhere and in either case, as in "Cpu_1". The unsigned char matters because
// std::tolower is undefined for negative values.
bool IsComputer(std::string id) {
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return id.find("cpu") != std::string::npos;
}

}  // namespace

void Soccer_PlayerAvartarController::Update() {
    if (ID.empty() || !TXT_Name) return;
    if (IsComputer(ID)) {
        TXT_Name->text = "CPU";
        return;
    }
    if (ID == Global::UserId) {
        TXT_Name->text = Global::UserName;
        if (IMG_Avatar && !Global::UserSprite.texture.empty()) IMG_Avatar->sprite = Global::UserSprite;
        return;
    }
    DownloadPlayerInfoManager* names = DownloadPlayerInfoManager::Instance.get();
    if (!names) return;
    // An unknown player is requested and the badge waits; until the entry is loaded, the name text
    // stays as it was.
    if (!names->IsKnown(ID)) return names->Insert_PlayerID(ID);
    if (!names->IsLoaded(ID)) return;
    const auto& info = names->PlayerInfoDic.at(ID);
    // The name is set before the picture is looked up, so a slow or missing picture doesn't hold
    // it back.
    TXT_Name->text = info[0];
    DownloadTextureManager* pictures = DownloadTextureManager::Instance.get();
    if (!pictures || info[1].empty()) return;
    const auto it = pictures->ImageDic.find(info[1]);
    if (it == pictures->ImageDic.end()) return pictures->Insert_ImageID(info[1]);
    if (IMG_Avatar) IMG_Avatar->sprite = it->second;
}

void Soccer_PlayerAvartarController::Connected() {
    if (!IsActive) return;
    if (TXT_Status) TXT_Status->text = "<color=lime>Connected</color>";
    if (IMG_Status_Load) IMG_Status_Load->SetActive(false);
}

void Soccer_PlayerAvartarController::Reconnecting() {
    if (!IsActive) return;
    if (TXT_Status) TXT_Status->text = "<color=yellow>Reconnecting</color>";
    if (IMG_Status_Load) IMG_Status_Load->SetActive(true);
}

// Final for this badge: nothing here sets IsActive again, so later Connected or Reconnecting calls
// leave the status alone.
void Soccer_PlayerAvartarController::Disconnected() {
    if (TXT_Status) TXT_Status->text = "<color=yellow>Disconnected</color>";
    if (IMG_Status_Load) IMG_Status_Load->SetActive(false);
    IsActive = false;
}

void Soccer_PlayerAvartarController::Show_Message(const std::string& text) {
    if (ChatItem) ChatItem->SetProperties(text);
}

}  // namespace SOCCER
