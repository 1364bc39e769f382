/*
 * Draws what surrounds the dice: the top bar, the round winner and draw panels, the names and
 * pictures on the tiles, and the screens of the shared frame. Names and pictures come from caches
 * that may not hold them yet, so ShownName and ShownPicture ask for what is missing and return
 * nothing, and the Update methods call them again every frame until the data is there.
 * Dice_GameViewManager::Start sets the match going: practice begins at once, while online play
 * shows the loading screen and starts the ready routine.
 */
#include "games/dice/Dice_GameViews.h"

#include <cmath>

#include "core/Backend_Manager.h"
#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "core/caches/DownloadTextureManager.h"
#include "games/dice/Dice_GameController.h"
#include "games/dice/Dice_GamePlayerItem.h"
#include "games/dice/Dice_GameRealTimeManager.h"
#include "games/dice/rules/DiceRolls.h"
#include "match/contexts/Global_Dice.h"
#include "match/ingame/ChatLine.h"
#include "match/ingame/InGameFrame.h"
#include "match/rules/PrizeRules.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/TextFormat.h"
#include "platform/engine/ui/Theme.h"
#include "platform/engine/ui/Tween.h"

namespace DICE {
namespace {

namespace ui = engine::ui;

bool IsCupGame() { return Global::MaxPlayers == 80 || Global::MaxPlayers == 16; }

// Grows from nothing in half a second, stays, and shrinks away in half a second.
void PopUp(engine::GameObject& object, float stay) {
    object.SetActive(true);
    // Starting from zero scale lets the growth play in full even if the object was already
    // showing.
    object.transform.localScale = {0, 0, 1};
    // The shrink is created only when the growth ends, so stay counts from full size; 4.5 gives
    // 5.5 seconds in all. The object is captured by reference and must outlive both tweens.
    ui::tween::Scale(object.transform, {1, 1, 1}, 0.5f).OnComplete([&object, stay] {
        ui::tween::Scale(object.transform, {0, 0, 1}, 0.5f).SetDelay(stay);
    });
}

void ShowPicture(ui::Image* image, const std::string& playerId) {
    if (!image) return;
    // Without a picture the image keeps the one it has.
    if (const ui::Sprite* sprite = ShownPicture(playerId)) image->sprite = *sprite;
}

}  // namespace

// Always three entries, 1st place first. Places the rules do not pay stay 0, and extra ones are
// dropped: 500 and 300 become 500, 300, 0.
std::array<int, 3> getPrize() {
    const std::vector<int> places = prize::DicePlaces(Global::MaxPlayers, Global::BetPlace);
    std::array<int, 3> prizes{0, 0, 0};
    for (std::size_t i = 0; i < places.size() && i < prizes.size(); ++i) prizes[i] = places[i];
    return prizes;
}

// Looks in order at the user's own name, the cache and, for bots, the match's name list. An empty
// result means not known yet, or not known at all.
std::string ShownName(const std::string& playerId) {
    if (playerId.empty()) return {};
    if (playerId == Global::UserId) return Global::UserName;
    DownloadPlayerInfoManager* cache = DownloadPlayerInfoManager::Instance.get();
    // Entry 0 of the cached info is the name; entry 1, read in ShownPicture, is the picture's id.
    if (cache && cache->IsLoaded(playerId)) return cache->PlayerInfoDic.at(playerId)[0];
    if (IsBot(playerId)) {
        const auto& ids = Global::PlayerIdList;
        // The id and name lists run in parallel, and the name list may be shorter.
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == playerId && i < Global::PlayerNameList.size()) return Global::PlayerNameList[i];
        return {};
    }
    // Only an id the cache has never met is added, so asking every frame does not queue it again.
    if (cache && !cache->IsKnown(playerId)) cache->Insert_PlayerID(playerId);
    return {};
}

// The pointer leads into the global sprite or the cache, so callers copy the sprite at once and do
// not keep the address. Null means there is no picture to show now.
const ui::Sprite* ShownPicture(const std::string& playerId) {
    if (playerId == Global::UserId) return Global::UserSprite.texture.empty() ? nullptr : &Global::UserSprite;
    DownloadPlayerInfoManager* names = DownloadPlayerInfoManager::Instance.get();
    DownloadTextureManager* pictures = DownloadTextureManager::Instance.get();
    // The picture's id is part of the player info, so that has to load before the picture can be
    // requested.
    if (!names || !pictures || !names->IsLoaded(playerId)) return nullptr;
    const std::string& imageId = names->PlayerInfoDic.at(playerId)[1];
    if (imageId.empty()) return nullptr;
    const auto it = pictures->ImageDic.find(imageId);
    if (it != pictures->ImageDic.end()) return &it->second;
    pictures->Insert_ImageID(imageId);
    return nullptr;
}

void Dice_GameTopViewManager::Start() {
    // The running totals start at the real balances, so the bar does not count up from zero when
    // the scene opens.
    tmpRealCoins = Global::Real_Coins;
    tmpKZCoins = Global::KZ_Coins;
    if (TXT_CASH) TXT_CASH->text = "₦" + ui::FormatNumber(Global::Real_Coins, "#,##0");
    if (TXT_COINS) TXT_COINS->text = ui::FormatNumber(Global::KZ_Coins, "#,##0");
    if (TXT_Name) TXT_Name->text = Global::UserName;
    if (IMG_Player && !Global::UserSprite.texture.empty()) IMG_Player->sprite = Global::UserSprite;
    if (WP_BOX) WP_BOX->SetActive(false);
    auto show = [](ui::Graphic* g, bool shown) {
        if (g) g->gameObject().SetActive(shown);
    };
    if (!Global::IsMultiMode) {
        for (ui::Button* b : {BTN_CHAT, BTN_EMOJI})
            if (b) b->interactable = false;
        show(IMG_PRIZE, false);
        show(TXT_LEVEL, true);
        if (TXT_LEVEL) TXT_LEVEL->text = "Practice";
        // Practice has no prize and no cup, so the online setup below is skipped.
        return;
    }
    if (WP_BOX) WP_BOX->SetActive(Global::GameMode == GAME_MODE::CHAMPIONSHIP);
    if (IsCupGame()) {
        show(IMG_PRIZE, false);
        show(TXT_LEVEL, true);
        static const char* const kRounds[] = {"QUARTER FINAL", "SEMI FINAL", "FINAL"};
        const int round = Global_Dice::TOURNAMENT_Round;
        // Rounds 1 to 3 read entries 0 to 2; any other round leaves the label as it was.
        if (TXT_LEVEL && round >= 1 && round <= 3) TXT_LEVEL->text = kRounds[round - 1];
        return;
    }
    show(IMG_PRIZE, true);
    show(TXT_LEVEL, false);
    // The first round is played for 1st place, so its prize is shown until Show_Prize changes it.
    if (TXT_Prize) TXT_Prize->text = "₦" + std::to_string(getPrize()[0]);
}

void Dice_GameTopViewManager::Update() {
    const ui::Theme& theme = ui::Theme::Current();
    if (IMG_Status) IMG_Status->color = Global::IsOnline ? theme.switchOn : theme.switchOff;
    // Each frame closes a twentieth of the gap, so the count slows as it nears the target: a gap
    // of 100 moves by 5, then by 4.75.
    const double cashStep = (Global::Real_Coins - tmpRealCoins) / 20;
    if (std::trunc(tmpRealCoins) != Global::Real_Coins) {
        // A step this small means a gap of at most 0.2. Steps shrink without reaching the target,
        // so the total jumps to it here.
        if (std::abs(cashStep) <= 0.01) {
            tmpRealCoins = Global::Real_Coins;
        } else {
            tmpRealCoins += cashStep;
        }
        if (TXT_CASH) TXT_CASH->text = "₦" + ui::FormatNumber(std::trunc(tmpRealCoins), "#,##0");
    }
    const double coinStep = (Global::KZ_Coins - tmpKZCoins) / 20;
    if (std::trunc(tmpKZCoins) != Global::KZ_Coins) {
        // Coins use a finer limit than cash and jump at a gap of 0.02.
        if (std::abs(coinStep) <= 0.001) {
            tmpKZCoins = Global::KZ_Coins;
        } else {
            tmpKZCoins += coinStep;
        }
        if (TXT_COINS) TXT_COINS->text = ui::FormatNumber(std::trunc(tmpKZCoins), "#,##0");
    }
    // Repeated each frame so that a picture arriving after Start still appears.
    if (IMG_Player && !Global::UserSprite.texture.empty()) IMG_Player->sprite = Global::UserSprite;
}

void Dice_GameTopViewManager::Show_Prize(int round, ui::Color colour) {
    if (IMG_PRIZE) IMG_PRIZE->color = colour;
    const std::array<int, 3> prizes = getPrize();
    // Round 2 shows the 2nd place's prize, prizes[1]; a round outside 1 to 3 shows 0.
    const int place = round >= 1 && round <= 3 ? prizes[static_cast<std::size_t>(round - 1)] : 0;
    if (TXT_Prize) TXT_Prize->text = "₦" + std::to_string(place);
}

void Dice_GameRoundWinner::Set_RoundWinner(const std::string& playerId, int score) {
    // Only the data is stored here; Update writes the words and picture, since the name may load
    // while the panel is open.
    ID = playerId;
    Score = score;
    PopUp(gameObject(), 4.5f);
}

void Dice_GameRoundWinner::Update() {
    if (ID.empty() || !TXT_Message) return;
    const std::string words = " won\nthe round with a " + std::to_string(Score);
    if (ID == Global::UserId) {
        TXT_Message->text = "You" + words;
    } else if (const std::string name = ShownName(ID); !name.empty()) {
        // Until the name is known the message keeps its earlier text.
        TXT_Message->text = name + words;
    }
    ShowPicture(IMG_PIC, ID);
}

void Dice_GameDrawPlayerItem::Set_DrawItem(const std::string& playerId, int score) {
    ID = playerId;
    if (TXT_Score) TXT_Score->text = std::to_string(score);
}

void Dice_GameDrawPlayerItem::Update() {
    if (ID.empty()) return;
    // An unknown name blanks the row, so the player of an earlier draw is not left on a reused
    // row.
    if (TXT_Name) TXT_Name->text = ShownName(ID);
    ShowPicture(IMG_PIC, ID);
}

void Dice_GamePlayerLabel::Update() {
    auto* tile = GetComponent<Dice_GamePlayerItem>();
    if (!tile || tile->ID.empty()) return;
    if (TXT_Name) {
        const std::string name = ShownName(tile->ID);
        // The tile keeps its present label until a name arrives.
        if (!name.empty()) TXT_Name->text = name;
    }
    ShowPicture(IMG_PIC, tile->ID);
}

void Dice_GamePlayerLabel::Click_Avartar() {
    auto* tile = GetComponent<Dice_GamePlayerItem>();
    // The user's own tile and bots open no profile.
    if (!tile || tile->ID == Global::UserId || IsBot(tile->ID) || !Dice_GameViewManager::Instance) return;
    const ui::Sprite none;
    const ui::Sprite* sprite = ShownPicture(tile->ID);
    // The profile opens even before the picture has loaded, with an empty sprite in its place.
    Dice_GameViewManager::Instance->Click_Profile(sprite ? *sprite : none, tile->ID, TXT_Name ? TXT_Name->text : "");
}

void ShowDiceBubble(engine::GameObject* bubble, const std::string& text) {
    auto* item = bubble ? bubble->GetComponent<Game_ChatItem>() : nullptr;
    if (!item) return;
    item->SetProperties(text);
    // Emoji arrive as sprite tags inside the text and are drawn larger than words; one tag is
    // enough to enlarge the whole bubble.
    if (item->TXTPRO) item->TXTPRO->fontSize = text.find("<sprite") != std::string::npos ? 60.0f : 25.0f;
}

void Dice_GameViewManager::Start() {
    if (CommonSoundManager::Instance) CommonSoundManager::Instance->Stop_Music();
    if (Backend_Manager::Instance) Backend_Manager::Instance->UpdatePlayerStatus("GAME", Global_Dice::GameID);
    Dice_GameController* match = Dice_GameController::Instance.get();
    if (!match) return;
    if (Global::IsMultiMode) {
        Show_Loading();
        // The tiles are built before the ready routine starts, because server packets look players
        // up by their tile.
        match->Show_PlayerList();
        if (Dice_GameRealTimeManager::Instance)
            Dice_GameRealTimeManager::Instance->StartCoroutine(Dice_GameRealTimeManager::Instance->OnReadyOnline());
        return;
    }
    match->Show_PlayerList();
    Hide_Loading();
    // Practice waits for nobody, so the match starts as soon as its tiles exist.
    match->StartGame();
}

void Dice_GameViewManager::Show_Loading() {
    // Like the calls below, this hands over to the shared frame and does nothing when none is
    // wired.
    if (frame) frame->Show_Loading();
}

void Dice_GameViewManager::Hide_Loading() {
    if (frame) frame->Hide_Loading();
}

void Dice_GameViewManager::Click_Menu() {
    if (frame) frame->Show_Menu();
}

void Dice_GameViewManager::Click_Chat() {
    if (frame) frame->Show_ChatNormal();
}

void Dice_GameViewManager::Click_Emoji() {
    if (frame) frame->Show_ChatEmoji();
}

void Dice_GameViewManager::Hide_AllMenuChat() {
    if (frame) frame->Hide_AllMenuChat();
}

void Dice_GameViewManager::Click_Profile(const ui::Sprite& sprite, const std::string& playerId, const std::string& name) {
    if (frame) frame->Show_Profile(sprite, playerId, name);
}

void Dice_GameViewManager::Show_WIN(int prize) {
    if (frame) frame->Show_Win(prize);
}

void Dice_GameViewManager::Show_LOST(const std::vector<std::string>& winners, const std::vector<int>& prizes) {
    if (frame) frame->Show_Lost(winners, prizes);
}

void Dice_GameViewManager::Show_UpdateRound(bool isWin) {
    if (frame) frame->Show_UpdateRound(isWin);
}

}  // namespace DICE
