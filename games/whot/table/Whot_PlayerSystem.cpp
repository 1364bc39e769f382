/*
 * Runs one seat's turn, from the hand-over until a move reaches the dealer, which holds the table
 * state and applies moves. SetPlay opens and closes the turn, and Update advances its clock and
 * moves for the user when time runs out. The user's taps are checked against the rules first,
 * while a practice opponent's move comes from a coroutine that SetPlay starts. IsPlay and the
 * dealer's IsPrepare_Symbol gate the user's input. Names and pictures are polled each frame,
 * because downloads finish at their own pace.
 */
#include "games/whot/table/Whot_PlayerSystem.h"

#include <algorithm>
#include <cctype>

#include "core/Global.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "core/caches/DownloadTextureManager.h"
#include "games/whot/rules/Whot_ComputerPlayer.h"
#include "games/whot/rules/Whot_Intents.h"
#include "games/whot/table/Whot_DealerSystem.h"
#include "games/whot/table/Whot_GameViewManager.h"
#include "games/whot/table/Whot_TableParts.h"
#include "platform/engine/Device.h"
#include "platform/engine/Time.h"

namespace Whot_Game {
namespace {

Whot_DealerSystem* Dealer() { return Whot_DealerSystem::Instance.get(); }
Whot_GameViewManager* View() { return Whot_GameViewManager::Instance.get(); }

// An empty id and "no" in any letter case both mean an empty seat. The unsigned char parameter
// matters, since tolower is undefined for negative values.
bool NoPlayer(const std::string& id) {
    std::string lower = id;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return id.empty() || lower == "no";
}

}  // namespace

// The seat's position in the dealer's list, which is what the rules and the dealer use; SIT_INDEX
// is the place on screen. It is -1 without a dealer or when the seat is not listed.
int Whot_PlayerSystem::PlayIndex() const {
    const Whot_DealerSystem* dealer = Dealer();
    if (!dealer) return -1;
    const auto& list = dealer->PlayerSystemList;
    const auto at = std::find(list.begin(), list.end(), this);
    return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

void Whot_PlayerSystem::Reset_Cards(const Whot_CardList& cards) {
    PlayerCardList = cards;
    RefreshView(false);
}

// isShowCard has no effect for seat 0, whose hand goes to the user's own view. The label gets the
// card count back here, so ShowTotal has to come after the last refresh.
void Whot_PlayerSystem::RefreshView(bool isShowCard) {
    if (Whot_GameViewManager* view = View()) {
        if (SIT_INDEX == 0) view->RefreshView_UserCards(PlayerCardList);
        else view->RefreshView_Players(PlayerCardList, isShowCard, SIT_INDEX);
    }
    if (TXT_CARD_COUNT) TXT_CARD_COUNT->text = std::to_string(PlayerCardList.size());
}

void Whot_PlayerSystem::ShowTotal(int total) {
    if (TXT_CARD_COUNT) TXT_CARD_COUNT->text = std::to_string(total);
}

void Whot_PlayerSystem::SetPlay(bool isTurn, float time) {
    Whot_DealerSystem* dealer = Dealer();
    // A turn offered after the game has finished leaves IsPlay false, and the method then returns
    // before touching the highlight or the dealer's current player.
    IsPlay = isTurn && !(dealer && dealer->gameFinished);
    TimeCount = time;
    if (!isTurn) {
        if (IMG_OUT) IMG_OUT->color.a = 0;
        if (View()) View()->SetTimeVal(0);
        if (computer_.IsRunning()) StopCoroutine(computer_);
        return;
    }
    if (!IsPlay) return;
    if (dealer) dealer->SetCurrentPlayerIndex(PlayIndex());
    if (IMG_OUT) IMG_OUT->color.a = 1;
    if (SIT_INDEX == 0) {
        if (Global::IsVibrating) engine::Device::Vibrate();
        if (Whot_GameSoundManager::Instance) Whot_GameSoundManager::Instance->Play_Turn();
        if (View()) View()->Show_PopUp("YOURTURN");
        // Online the user's clock starts a second ahead: with time 0 it begins at 1, so the tap
        // guard is already passed and the turn runs out after about 19 seconds.
        if (Global::IsMultiMode) TimeCount += 1;
    } else if (!Global::IsMultiMode) {
        // A wait still running from an earlier call is stopped, or two coroutines could both move
        // in one turn.
        if (computer_.IsRunning()) StopCoroutine(computer_);
        computer_ = StartCoroutine(ComputerTurn());
    }
}

bool Whot_PlayerSystem::isExitCondition(const Whot_CardInfo& card) const {
    const Whot_DealerSystem* dealer = Dealer();
    return IsPlay && dealer && IsPlayable(dealer->table, PlayIndex(), card);
}

void Whot_PlayerSystem::Foul() {
    if (Whot_GameSoundManager::Instance) Whot_GameSoundManager::Instance->Play_Foul();
    if (View()) View()->Show_PopUp("FOUL");
}

void Whot_PlayerSystem::Play_Card_User(const Whot_CardInfo& card) {
    Whot_DealerSystem* dealer = Dealer();
    if (!dealer || SIT_INDEX != 0 || !IsPlay || dealer->IsPrepare_Symbol || !isExitCondition(card)) return Foul();
    // A tap in the turn's first second is taken as meant for the turn before.
    if (TimeCount < kTapGuardSeconds) return;
    dealer->PROCESS_PLAY_CARD(card);
    // A card that needs a shape leaves the turn open and the clock running, so running out of time
    // can still settle the choice in Update.
    if (dealer->IsPrepare_Symbol) {
        if (View()) View()->Show_Symbol();
        return;
    }
    SetPlay(false, 0);
}

void Whot_PlayerSystem::Event_PICK_CARD() {
    Whot_DealerSystem* dealer = Dealer();
    if (!dealer || SIT_INDEX != 0 || !IsPlay || dealer->IsPrepare_Symbol) return Foul();
    dealer->PROCESS_PICK_CARD();
    SetPlay(false, 0);
}

void Whot_PlayerSystem::Set_Winner() {
    if (IMG_Crown) IMG_Crown->SetActive(true);
}

void Whot_PlayerSystem::Show_NameImg() {
    if (NoPlayer(PlayerId) || !TXT_PlayerName) return;
    if (PlayerId.find("BOT") != std::string::npos) {
        const auto& ids = Global::PlayerIdList;
        const auto at = std::find(ids.begin(), ids.end(), PlayerId);
        // The two lists run in parallel: an id found at index 2 takes the name at index 2. An
        // unknown id or a shorter name list leaves the label as it was.
        const auto k = static_cast<std::size_t>(at - ids.begin());
        if (at != ids.end() && k < Global::PlayerNameList.size()) TXT_PlayerName->text = Global::PlayerNameList[k];
        return;
    }
    if (PlayerId == Global::UserId) {
        TXT_PlayerName->text = Global::UserName;
        if (IMG_PIC && !Global::UserSprite.texture.empty()) IMG_PIC->sprite = Global::UserSprite;
        return;
    }
    DownloadPlayerInfoManager* names = DownloadPlayerInfoManager::Instance.get();
    if (!names) return;
    // The first pass only requests the record, later passes wait for it, and the name is filled in
    // once it has loaded. The picture below follows the same steps.
    if (!names->IsKnown(PlayerId)) return names->Add_PlayerID(PlayerId);
    if (!names->IsLoaded(PlayerId)) return;
    const auto& record = names->PlayerInfoDic.at(PlayerId);
    TXT_PlayerName->text = record[0];
    DownloadTextureManager* avatars = DownloadTextureManager::Instance.get();
    const std::string& imageId = record[1];
    if (!avatars || imageId.empty()) return;
    if (!avatars->IsAsked(imageId)) return avatars->Add_ImageID(imageId);
    const auto picture = avatars->ImageDic.find(imageId);
    if (picture != avatars->ImageDic.end() && IMG_PIC) IMG_PIC->sprite = picture->second;
}

void Whot_PlayerSystem::Update() {
    if (!IsActive) {
        if (IMG_PIC) IMG_PIC->color = {1, 1, 1, 0.3f};
        if (IMG_OUT) IMG_OUT->color.a = 0;
        if (OBJ_Reconnect) OBJ_Reconnect->SetActive(false);
        if (OBJ_Disconnected) OBJ_Disconnected->SetActive(true);
    }
    Show_NameImg();
    Whot_DealerSystem* dealer = Dealer();
    if (!dealer || !IsPlay || dealer->gameFinished) return;
    if (TimeCount <= kTurnSeconds) {
        TimeCount += engine::Time::deltaTime();
        if (View()) View()->SetTimeVal(TimeCount);
    }
    // The clock may pass the limit once, say from 19.99 to 20.01, and the turn then ends in that
    // same frame. For the other seats it just stops there, and no move is made here.
    if (SIT_INDEX != 0 || TimeCount <= kTurnSeconds) return;
    if (dealer->IsPrepare_Symbol) {
        if (View()) View()->Click_Random();
    } else {
        dealer->PROCESS_PICK_CARD();
    }
    SetPlay(false, 0);
}

engine::Routine Whot_PlayerSystem::ComputerTurn() {
    co_await engine::WaitForSeconds{kComputerWait};
    Whot_DealerSystem* dealer = Dealer();
    const int seat = PlayIndex();
    // The turn may have ended or passed on during the wait, so everything is checked again before
    // moving.
    if (!dealer || !IsPlay || dealer->gameFinished || seat != dealer->CurrentPlayerIndex()) co_return;
    const Whot_ComputerMove move = ChooseComputerMove(dealer->table, seat);
    if (!move.handIndex) {
        dealer->PROCESS_PICK_CARD();
        co_return;
    }
    // The card is copied out first, because playing it may change the hand it came from.
    const Whot_CardInfo card = dealer->HandOf(seat).at(*move.handIndex);
    dealer->PROCESS_PLAY_CARD(card);
    if (dealer->IsPrepare_Symbol) dealer->PROCESS_PLAY_SYMBOL(move.shap);
}

}  // namespace Whot_Game
