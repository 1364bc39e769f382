#pragma once

// The run-long cache of other players' nicknames and avatar image IDs, looked up one player
// at a time ("LOAD_DATA_PLAYER" with "Player_ID"), the most recently asked first, at least
// 0.15 seconds apart. Screens poll it every frame.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/backend/Client.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

class DownloadPlayerInfoManager : public engine::Component {
public:
    static engine::Ref<DownloadPlayerInfoManager> Instance;

    std::vector<std::string> PlayerIDList;                             // front first
    std::map<std::string, std::array<std::string, 2>> PlayerInfoDic;  // [nickname, image ID]
    engine::RoutineHandle routine_getplayer;

    void Awake() override;

    void Insert_PlayerID(const std::string& PlayerID);
    void Add_PlayerID(const std::string& PlayerID);
    void Add_PlayerInfo(const std::string& PlayerID, const std::string& NickName, const std::string& ImageID);
    void Format_Values();

    bool IsKnown(const std::string& PlayerID) const;
    bool IsLoaded(const std::string& PlayerID) const { return PlayerInfoDic.contains(PlayerID); }

private:
    void Start_Load();
    engine::Routine LoadPlayerData();
    void OnPlayerData(const std::string& PlayerID, const backend::Reply& reply);
};
