/*
 * Sets up the match bar and decides how the match begins. Awake publishes the shared instance and
 * names the game; Start then ties the two badges to the player list and works out which one is the
 * user's. From there control splits: a practice match starts through the game manager at once,
 * while an online match runs the real-time manager's ready routine. The click handlers only pass
 * on to the shared frame.
 */
#include "games/soccer/game/Soccer_GameTopViewManager.h"

#include "core/Backend_Manager.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "games/soccer/game/Soccer_GameManager.h"
#include "games/soccer/game/Soccer_GameRealTimeManager.h"
#include "games/soccer/game/Soccer_PlayerAvartarController.h"
#include "match/contexts/Global_Soccer.h"
#include "match/ingame/InGameFrame.h"
#include "match/rules/PrizeRules.h"
#include "platform/engine/Device.h"

namespace SOCCER {

// Two players see the net prize for their stake; any other size goes by round, so 8 players in
// round 2 give "SEMI FINAL". A round outside 1 to 3 gives an empty label, which Start takes as
// leave the text alone.
std::string PrizeLabel(int maxPlayers, int stake, int tournamentRound) {
    if (maxPlayers == 2) return "\xE2\x82\xA6" + std::to_string(prize::NetPrize(2, stake));
    switch (tournamentRound) {
        case 1: return "QUARTER FINAL";
        case 2: return "SEMI FINAL";
        case 3: return "FINAL";
        default: return "";
    }
}

void Soccer_GameTopViewManager::Awake() {
    Instance = this;
    engine::Device::SetKeepAwake(true);
    Global::GameName = GAME_NAME::SOCCER;
}

void Soccer_GameTopViewManager::OnDestroy() {
    // Cleared only while it still points here, so a newer bar that has taken the slot keeps it.
    if (Instance.get() == this) Instance = nullptr;
}

void Soccer_GameTopViewManager::Start() {
    if (Backend_Manager::Instance) Backend_Manager::Instance->UpdatePlayerStatus("GAME", Global_Soccer::GameID);
    const auto& ids = Global::PlayerIdList;
    if (playerItem_A) playerItem_A->ID = !ids.empty() ? ids[0] : "";
    if (playerItem_B) playerItem_B->ID = ids.size() > 1 ? ids[1] : "";
    for (auto* badge : {playerItem_A, playerItem_B})
        if (badge) badge->Connected();
    // An empty list counts as not first, so badge B then becomes the user's.
    const bool first = !ids.empty() && ids[0] == Global::UserId;
    playerItem_My = first ? playerItem_A : playerItem_B;
    playerItem_Opponent = first ? playerItem_B : playerItem_A;
    // Practice leaves here, before the prize label and the online routine, with chat and emoji
    // disabled.
    if (!Global::IsMultiMode) {
        for (auto* button : {BTN_CHAT, BTN_EMOJI})
            if (button) button->interactable = false;
        if (Soccer_GameManager::_instance) Soccer_GameManager::_instance->Start_Game();
        return;
    }
    if (TXT_Prize) {
        const std::string label = PrizeLabel(Global::MaxPlayers, Global::BetPlace, Global_Soccer::TOURNAMENT_Round);
        if (!label.empty()) TXT_Prize->text = label;
    }
    if (Soccer_GameRealTimeManager::Instance) StartCoroutine(Soccer_GameRealTimeManager::Instance->OnReadyOnline());
}

void Soccer_GameTopViewManager::Show_Chat(int index, const std::string& text) {
    Soccer_PlayerAvartarController* badge = index == 0 ? playerItem_A : playerItem_B;
    if (badge) badge->Show_Message(text);
}

void Soccer_GameTopViewManager::Click_Menu() {
    if (frame) frame->Show_Menu();
}

void Soccer_GameTopViewManager::Click_Chat() {
    if (frame) frame->Show_ChatNormal();
}

void Soccer_GameTopViewManager::Click_Emoji() {
    if (frame) frame->Show_ChatEmoji();
}

}  // namespace SOCCER
