/*
 * Plays the table's sounds, times the step from a decided game to its result screen, and keeps the
 * top bar up to date. Each of the three components publishes itself through Instance in Awake, and
 * the others reach it there, testing for null first. The sound routines and the result steps are
 * coroutines whose waits set the pace. The bar takes its starting values and button handlers in
 * Start, then follows the global balances and connection state frame by frame.
 */
#include "games/whot/table/Whot_TableParts.h"

#include <cmath>
#include <random>

#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "games/whot/table/Whot_GameViewManager.h"
#include "match/main/SoccerLobby.h"
#include "match/rules/PrizeRules.h"
#include "platform/engine/ui/TextFormat.h"
#include "platform/engine/ui/Theme.h"

namespace Whot_Game {
namespace {

std::shared_ptr<engine::audio::AudioClip> Clip(const std::string& name) { return engine::audio::AudioClips::Get(name); }

}  // namespace

void Whot_GameSoundManager::Awake() { Instance = this; }

// With sound effects off nothing is played or recorded. With them on the name is recorded even
// without an audio source, so Played can be read where there is no audio.
void Whot_GameSoundManager::PlaySelf(const std::string& clip) {
    if (!Global::IsSoundEffect) return;
    Played.push_back(clip);
    if (!audio_self) return;
    audio_self->clip = Clip(clip);
    audio_self->Play();
}

void Whot_GameSoundManager::PlaySequence(const std::vector<std::string>& clips) {
    if (!Global::IsSoundEffect || clips.empty()) return;
    std::vector<std::shared_ptr<engine::audio::AudioClip>> list;
    for (const std::string& name : clips) {
        Played.push_back(name);
        list.push_back(Clip(name));
    }
    if (CommonSoundManager::Instance) CommonSoundManager::Instance->Play_Effect(std::move(list), false);
}

std::string Whot_GameSoundManager::ShapeClip(Whot_CardShap shape) {
    switch (shape) {
        case Whot_CardShap::CIRCLE: return "Clip_Shape_Circle";
        case Whot_CardShap::CROSS: return "Clip_Shape_Cross";
        case Whot_CardShap::SQUARE: return "Clip_Shape_Square";
        case Whot_CardShap::STAR: return "Clip_Shape_Star";
        case Whot_CardShap::TRIANGLE: return "Clip_Shape_Triangle";
        default: return "";
    }
}

// The wait stands outside the switch, so it lasts two seconds even for a number without a clip or
// with sound effects off, and the pace of play does not depend on the setting.
engine::Routine Whot_GameSoundManager::Play_Special(int specialNum) {
    switch (specialNum) {
        case 1: PlaySequence({"Clip_Special_1"}); break;
        case 2: PlaySequence({"Clip_Special_2"}); break;
        case 8: PlaySequence({"Clip_Special_8"}); break;
        case 14: PlaySequence({"Clip_Special_14"}); break;
        default: break;
    }
    co_await engine::WaitForSeconds{2};
}

engine::Routine Whot_GameSoundManager::Play_WhotCard(Whot_CardShap shape) {
    // Seeded once and shared by all calls; each call picks one of the two opening phrases with
    // about even odds.
    static std::mt19937 generator{std::random_device{}()};
    std::vector<std::string> clips{std::uniform_real_distribution<float>(0, 1)(generator) > 0.5f ? "Clip_Special_20_INeed"
                                                                                                 : "Clip_Special_20_GiveMe"};
    // Both clips go out in a single sequence, because a second call would cut off the first. STAR
    // gives the phrase and then "Clip_Shape_Star"; a shape without a clip gives the phrase alone.
    if (const std::string name = ShapeClip(shape); !name.empty()) clips.push_back(name);
    PlaySequence(clips);
    co_await engine::WaitForSeconds{2};
}

engine::Routine Whot_GameSoundManager::Play_LastCard() {
    PlaySequence({"Clip_LastCard"});
    co_await engine::WaitForSeconds{1};
}

void Whot_GameSoundManager::Play_Continue() { PlaySequence({"Clip_Contine"}); }

void Whot_GameWinLoseManager::Awake() { Instance = this; }

int Whot_GameWinLoseManager::getPrize() { return prize::NetPrize(Global::MaxPlayers, Global::BetPlace); }

engine::Routine Whot_GameWinLoseManager::Show_Win() {
    // Set before the wait, so other code can see that the result is decided during the six seconds
    // before the screen opens.
    IsExistResult = true;
    if (Whot_GameSoundManager::Instance) Whot_GameSoundManager::Instance->Play_Win_SFX();
    co_await engine::WaitForSeconds{kWinDelay};
    if (Whot_GameSoundManager::Instance) Whot_GameSoundManager::Instance->Play_Earn();
    if (Whot_GameViewManager::Instance) Whot_GameViewManager::Instance->Show_WIN(getPrize());
}

// The id is taken by value so that the coroutine owns its copy; a reference could dangle by the
// time the ten-second wait ends.
engine::Routine Whot_GameWinLoseManager::Show_Lose(std::string winner_id) {
    IsExistResult = true;
    co_await engine::WaitForSeconds{kLoseDelay};
    if (Whot_GameSoundManager::Instance) Whot_GameSoundManager::Instance->Play_Lose();
    if (Whot_GameViewManager::Instance) Whot_GameViewManager::Instance->Show_LOST({winner_id}, {getPrize()});
}

}  // namespace Whot_Game

namespace Whot_Game {

void Whot_GameTopViewManager::Awake() { Instance = this; }

void Whot_GameTopViewManager::Start() {
    if (TXT_NAME) TXT_NAME->text = Global::UserName;
    // Starting from the stored balances means that the bar opens on the right figures and rolls
    // only when they change later.
    tmpRealCoins = Global::Real_Coins;
    tmpKZCoins = Global::KZ_Coins;
    if (TXT_RealCoins) TXT_RealCoins->text = "₦" + engine::ui::FormatNumber(std::floor(tmpRealCoins), "#,##0");
    if (TXT_KZCoins) TXT_KZCoins->text = engine::ui::FormatNumber(std::floor(tmpKZCoins), "#,##0");
    if (WP_BOX) WP_BOX->SetActive(false);
    // The view has to be registered before this runs, or the buttons get no handlers. The handlers
    // keep the plain pointer, so the view must also outlive their last click.
    auto* view = Whot_GameViewManager::Instance.get();
    if (BTN_Menu && view) BTN_Menu->onClick.AddListener([view] { view->Click_Menu(); });
    if (BTN_CHAT && view) BTN_CHAT->onClick.AddListener([view] { view->Click_Chat(); });
    if (BTN_EMOJI && view) BTN_EMOJI->onClick.AddListener([view] { view->Click_Emoji(); });
    if (Global::IsMultiMode) {
        if (TXT_Prize) TXT_Prize->text = "₦" + std::to_string(getPrize());
        // The box was hidden above, so it shows only in an online championship match.
        if (WP_BOX) WP_BOX->SetActive(Global::GameMode == GAME_MODE::CHAMPIONSHIP);
        return;
    }
    if (BTN_CHAT) BTN_CHAT->interactable = false;
    if (BTN_EMOJI) BTN_EMOJI->interactable = false;
    if (TXT_Prize) TXT_Prize->text = "";
}

void Whot_GameTopViewManager::Update() {
    const auto& theme = engine::ui::Theme::Current();
    if (IMG_Status) IMG_Status->color = Global::IsOnline ? theme.switchOn : theme.switchOff;
    // Whole parts are compared, so a shown balance of 499.9 still moves towards 500, while 500.4
    // counts as arrived and the label is no longer rewritten. Flooring the text as well keeps
    // 499.9 from showing as 500 too early.
    if (std::floor(tmpRealCoins) != Global::Real_Coins) {
        tmpRealCoins = EaseBalance(tmpRealCoins, Global::Real_Coins, 0.01);
        if (TXT_RealCoins) TXT_RealCoins->text = "₦" + engine::ui::FormatNumber(std::floor(tmpRealCoins), "#,##0");
    }
    if (std::floor(tmpKZCoins) != Global::KZ_Coins) {
        tmpKZCoins = EaseBalance(tmpKZCoins, Global::KZ_Coins, 0.001);
        if (TXT_KZCoins) TXT_KZCoins->text = engine::ui::FormatNumber(std::floor(tmpKZCoins), "#,##0");
    }
}

}  // namespace Whot_Game
