/*
 * Caches players' nicknames and image IDs, fetching the missing ones from the backend one at a
 * time. Adding an ID starts a pass that waits briefly and requests the first ID not yet loaded;
 * storing the reply starts the next pass, until none is missing. PlayerIDList sets the order of
 * the requests and PlayerInfoDic holds the results.
 */
#include "core/caches/DownloadPlayerInfoManager.h"

#include <algorithm>

#include "core/Backend_Manager.h"
#include "core/ReplyTo.h"
#include "platform/backend/Requests.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"

engine::Ref<DownloadPlayerInfoManager> DownloadPlayerInfoManager::Instance;

namespace {
// The loader belongs to a persistent manager: real seconds, whatever a game scene's time scale.
constexpr float kLookUpGap = 0.15f;
}  // namespace

void DownloadPlayerInfoManager::Awake() { engine::ClaimSingleton(Instance, *this); }

bool DownloadPlayerInfoManager::IsKnown(const std::string& PlayerID) const {
    return std::find(PlayerIDList.begin(), PlayerIDList.end(), PlayerID) != PlayerIDList.end();
}

void DownloadPlayerInfoManager::Insert_PlayerID(const std::string& PlayerID) {
    if (PlayerID.empty()) return;
    // Removing the ID first avoids a duplicate and moves a known player to the front: inserting C
    // into A, B, C gives C, A, B, so C is looked up before the others.
    std::erase(PlayerIDList, PlayerID);
    PlayerIDList.insert(PlayerIDList.begin(), PlayerID);
    Start_Load();
}

void DownloadPlayerInfoManager::Add_PlayerID(const std::string& PlayerID) {
    if (!IsKnown(PlayerID)) PlayerIDList.push_back(PlayerID);
    Start_Load();
}

void DownloadPlayerInfoManager::Add_PlayerInfo(const std::string& PlayerID, const std::string& NickName,
                                               const std::string& ImageID) {
    // Overwrites an earlier entry, and needs no request because the caller already has the data.
    PlayerInfoDic[PlayerID] = {NickName, ImageID};
    if (!IsKnown(PlayerID)) PlayerIDList.push_back(PlayerID);
}

void DownloadPlayerInfoManager::Format_Values() {
    PlayerIDList.clear();
    PlayerInfoDic.clear();
}

void DownloadPlayerInfoManager::Start_Load() {
    // Restarting the wait merges a burst of additions into one pass. It does not recall a request
    // already sent, whose reply can still arrive.
    if (routine_getplayer) StopCoroutine(routine_getplayer);
    routine_getplayer = StartCoroutine(LoadPlayerData());
}

engine::Routine DownloadPlayerInfoManager::LoadPlayerData() {
    co_await engine::WaitForSecondsRealtime{kLookUpGap};
    auto missing = std::find_if(PlayerIDList.begin(), PlayerIDList.end(), [this](const std::string& id) { return !IsLoaded(id); });
    // With nothing missing or no backend manager the chain ends here, and the next Start_Load
    // begins it again.
    if (missing == PlayerIDList.end() || !Backend_Manager::Instance) co_return;
    // Copied because the iterator becomes invalid once the list changes.
    std::string id = *missing;
    backend::LogEventRequest(Backend_Manager::Instance->Client())
        .SetEventKey("LOAD_DATA_PLAYER")
        .SetEventAttribute("Player_ID", id)
        .Send(ReplyTo(*this, &DownloadPlayerInfoManager::OnPlayerData, id));
}

void DownloadPlayerInfoManager::OnPlayerData(const std::string& PlayerID, const backend::Reply& reply) {
    if (reply.HasErrors()) {
        engine::Log::Error(reply.GetErrors().ToJson());
        // The ID stays in the list, so a later pass can ask for it again.
        Start_Load();
        return;
    }
    engine::Log::Info("Player data received from the backend");
    auto record = reply.GetScriptData().GetData("PlayerData");
    if (!record) {
        // An unknown player: forget the ID, so the loader does not ask for it again and again.
        std::erase(PlayerIDList, PlayerID);
        return;
    }
    // Data stored while the request was under way, for example by Add_PlayerInfo, is kept over the
    // reply.
    if (!IsLoaded(PlayerID))
        PlayerInfoDic[PlayerID] = {record->GetString("NickName").value_or(""), record->GetString("ImageID").value_or("")};
    Start_Load();
}
