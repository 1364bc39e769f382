// "SOCCER_Game": the pitch drawn in code with both teams and the ball, the Soccer bar (badges,
// clock, prize, menu, chat and emoji), the status banner, the penalty panel and Soccer's own
// result panels, inside the in-game frame every game shares.
#include "app/scenes/InGameFrame.h"
#include "app/scenes/SceneBuilders.h"
#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "games/soccer/game/Soccer_GameManager.h"
#include "games/soccer/game/Soccer_GameRealTimeManager.h"
#include "games/soccer/game/Soccer_GameTopViewManager.h"
#include "games/soccer/game/Soccer_GameViewManager_WinLose.h"
#include "games/soccer/game/Soccer_PenaltyViewManager.h"
#include "games/soccer/game/Soccer_PitchView.h"
#include "games/soccer/game/Soccer_PlayerAvartarController.h"
#include "games/soccer/game/playerController.h"
#include "match/ingame/ChatLine.h"
#include "match/ingame/InGameFrame.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/ui/Tween.h"

namespace ui = engine::ui;
using engine::GameObject;

namespace app::scenes {
namespace {

using namespace SOCCER;

// Assembles the Soccer match screen as a tree of UI objects, then ties the match logic to it
// through callbacks. Small builders make the badges, bar, disc targets, banner and panels, and
// store pointers to them in the components that update them later. BuildSoccerGame fixes the
// order: the pitch component comes first because several builders use its flags, bar height or
// target list, and the real-time manager and shared frame precede the result panels whose buttons
// call them. At run time Soccer_GameManager reaches the screen through its views callbacks and
// Soccer_GameRealTimeManager through onlineHooks.
ui::Text& MakeText(GameObject& parent, const std::string& name, const ui::Box& box, const std::string& text, float size,
                   ui::TextAnchor anchor = ui::TextAnchor::MiddleCenter, ui::Color colour = ui::Theme::Current().text) {
    ui::Text& t = *ui::CreateText(parent, name, box, text, size).GetComponent<ui::Text>();
    t.alignment = anchor;
    t.color = colour;
    return t;
}

// A badge: anchored at the bar's left (x sign -1) or right (+1) end.
Soccer_PlayerAvartarController& Badge(GameObject& bar, const char* name, float sign, ui::Color flag) {
    // Everything in the badge is mirrored by sign. Offsets written as -sign * n point inward from
    // the badge's outer edge, so the avatar's 20 becomes +20 on the left badge and -20 on the
    // right one. The anchor and pivot must use the same side or the mirroring breaks.
    const float anchor = sign < 0 ? 0.0f : 1.0f;
    auto& item = ui::CreateImage(bar, name, {{anchor, 0.5f}, {anchor, 0.5f}, {anchor, 0.5f}, {-sign * 16, 0}, {560, 96}},
                                 ui::Color::Rgba8(22, 34, 52));
    auto& badge = item.AddComponent<Soccer_PlayerAvartarController>();
    const float inner = sign < 0 ? 0.0f : 1.0f;
    auto& flagBox = ui::CreateImage(item, "IMG_Flag", {{inner, 0}, {inner, 1}, {inner, 0.5f}, {0, 0}, {12, 0}}, flag);
    (void)flagBox;
    badge.IMG_Avatar = ui::CreateImage(item, "IMG_Avatar", {{inner, 0.5f}, {inner, 0.5f}, {inner, 0.5f}, {-sign * 20, 0}, {80, 80}},
                                       ui::Color::Rgba8(200, 208, 220)).GetComponent<ui::Image>();
    const ui::TextAnchor side = sign < 0 ? ui::TextAnchor::MiddleLeft : ui::TextAnchor::MiddleRight;
    // The inset of 112 clears the avatar: 20 of margin, 80 of picture and 12 of gap.
    badge.TXT_Name = &MakeText(item, "TXT_Name", {{inner, 0.5f}, {inner, 0.5f}, {inner, 0.5f}, {-sign * 112, 18}, {300, 44}}, "", 30, side);
    badge.TXT_Status = &MakeText(item, "TXT_Status", {{inner, 0.5f}, {inner, 0.5f}, {inner, 0.5f}, {-sign * 112, -24}, {240, 34}}, "", 22, side);
    badge.TXT_Status->richText = true;
    // The 360 inset puts the waiting dots just past the status text, which starts at 112 and is
    // 240 wide, leaving a gap of 8.
    auto& spinner = MakeText(item, "IMG_Status_Load", {{inner, 0.5f}, {inner, 0.5f}, {inner, 0.5f}, {-sign * 360, -24}, {40, 34}}, "...", 24);
    spinner.gameObject().SetActive(false);
    badge.IMG_Status_Load = &spinner.gameObject();
    auto& timer = ui::CreateImage(item, "IMG_Timer", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 8}}, ui::Color::Rgba8(255, 214, 40));
    auto* fill = timer.GetComponent<ui::Image>();
    fill->type = ui::Image::Type::Filled;
    fill->fillMethod = ui::Image::FillMethod::Horizontal;
    // The turn bar starts empty. SetTurnBars later writes this fraction, where 0 is no bar and 1
    // is the badge's full width.
    fill->fillAmount = 0;
    badge.IMG_Timer = fill;
    // The score box uses the opposite edge, 1 - inner, so on both badges it sits at the end nearer
    // the clock.
    auto& score = ui::CreateImage(item, "Score", {{1 - inner, 0.5f}, {1 - inner, 0.5f}, {1 - inner, 0.5f}, {sign * 14, 0}, {96, 76}},
                                  ui::Color::Rgba8(8, 14, 24));
    badge.TXT_Score = &MakeText(score, "TXT_Score", ui::Fill(), "0", 52);
    badge.TXT_Score->bold = true;
    // Anchored to the badge's bottom edge but pivoted at its own top, so the bubble hangs 10 units
    // below the badge instead of covering it.
    auto& bubble = ui::CreateImage(item, "ChatBubble", {{inner, 0}, {inner, 0}, {inner, 1}, {-sign * 40, -10}, {360, 90}}, ui::Color::White());
    auto& chat = bubble.AddComponent<Game_ChatItem>();
    chat.Canvas_Group = bubble.AddComponent<ui::CanvasGroup>();
    // The bubble stays active and is hidden by zero alpha alone, so showing it means raising the
    // group's alpha, not activating the object.
    chat.Canvas_Group->alpha = 0;
    chat.TXTPRO = MakeText(bubble, "TXTPRO", ui::Fill(8), "", 25, ui::TextAnchor::MiddleCenter, ui::Color::Black());
    badge.ChatItem = &chat;
    return badge;
}

Soccer_GameTopViewManager& BuildBar(GameObject& canvas, const Soccer_PitchView& pitch) {
    auto& bar = ui::CreateImage(canvas, "Panel_Top", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, pitch.topBarHeight}}, ui::Theme::Current().bar);
    auto& top = bar.AddComponent<Soccer_GameTopViewManager>();
    top.playerItem_A = &Badge(bar, "PlayerItem_A", -1, pitch.AvaliableFlags[0]);
    top.playerItem_B = &Badge(bar, "PlayerItem_B", 1, pitch.AvaliableFlags[1]);
    // Until the first SetClock call the clock shows the full match time from default-constructed
    // settings.
    top.TXT_Timer = &MakeText(bar, "TXT_Timer", ui::Centre(220, 70, 0, 14), FormatMatchClock(MatchSettings{}.GameTime), 54);
    top.TXT_Timer->bold = true;
    top.TXT_Prize = &MakeText(bar, "TXT_Prize", ui::Centre(300, 34, 0, -36), "", 28, ui::TextAnchor::MiddleCenter,
                              ui::Color::Rgba8(255, 196, 0));
    auto button = [&](const char* name, const char* label, float x, void (Soccer_GameTopViewManager::*action)()) {
        auto& b = ui::CreateButton(bar, name, ui::Centre(110, 70, x, 0), label);
        // The action is captured by value because it is a parameter of this helper and is gone
        // once the helper returns. The top reference is fine to capture, since it names the
        // component and not a local object.
        b.GetComponent<ui::Button>()->onClick.AddListener(ui::OwnedBy(top), [&top, action] { (top.*action)(); });
        return b.GetComponent<ui::Button>();
    };
    top.BTN_Menu = button("BTN_Menu", "MENU", -240, &Soccer_GameTopViewManager::Click_Menu);
    top.BTN_CHAT = button("BTN_CHAT", "CHAT", 180, &Soccer_GameTopViewManager::Click_Chat);
    top.BTN_EMOJI = button("BTN_EMOJI", "EMOJI", 300, &Soccer_GameTopViewManager::Click_Emoji);
    return top;
}

void BuildDiscTargets(GameObject& canvas, Soccer_PitchView& pitch) {
    auto& layer = ui::MakePassThroughPanel(canvas, "Pitch");
    // Targets are made for one team's worth of discs. The list is zero-based while unitIndex
    // starts at 1, so discTargets[0] belongs to unit 1, and the two must stay one apart.
    for (int i = 0; i < kTeamSize; ++i) {
        // The image is fully transparent, so it adds an 80 by 80 area without drawing over the
        // pitch. All of them start at the layer's bottom-left corner, since no disc position is
        // known while the scene is being built.
        auto& target = ui::CreateImage(layer, "Disc_" + std::to_string(i + 1), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {80, 80}},
                                       ui::Color::Clear());
        auto& control = target.AddComponent<playerController>();
        control.unitIndex = i + 1;
        control.view = &pitch;
        pitch.discTargets.push_back(&target);
    }
}

GameObject& BuildBanner(GameObject& canvas) {
    auto& banner = ui::CreateImage(canvas, "IMG_GameStatus", ui::Centre(760, 170, 0, 80), ui::Color{0, 0, 0, 0.65f});
    // This text must stay the banner's first child, because ShowBanner finds it with GetChild(0).
    MakeText(banner, "Text", ui::Fill(), "", 96, ui::TextAnchor::MiddleCenter, ui::Color::Rgba8(255, 214, 40)).bold = true;
    banner.SetActive(false);
    return banner;
}

void ShowBanner(GameObject& banner, int index) {
    // The position in this table is the status code that Show_GameStatus receives, so 0 is the
    // kick-off and 4 a goal. Reordering it changes what existing callers display. A code outside
    // the table leaves the banner as it was.
    static const char* const kTexts[] = {"KICK OFF", "PENALTIES", "TIME UP", "NO GOAL", "GOAL!"};
    if (index < 0 || index >= static_cast<int>(std::size(kTexts))) return;
    banner.GetChild(0)->GetComponent<ui::Text>()->text = kTexts[index];
    banner.SetActive(true);
    banner.transform.localScale = {0, 0, 1};
    // The banner grows from nothing over a duration of 1. The second tween goes to the scale it
    // already has, in zero time, and serves only as a timer: after its delay of 1.5 the banner is
    // hidden, about 2.5 after the call.
    ui::tween::Scale(banner.transform, {1, 1, 1}, 1).OnComplete([&banner] {
        ui::tween::Scale(banner.transform, {1, 1, 1}, 0).SetDelay(1.5f).OnComplete([&banner] { banner.SetActive(false); });
    });
}

std::vector<GameObject*> PenaltyRow(GameObject& panel, const char* name, float sign, ui::Color flag) {
    auto& row = ui::CreateImage(panel, name, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {sign * 420, 20}, {330, 80}}, ui::Color{0, 0, 0, 0.6f});
    // Slot 0 of the returned list is the goal count and slot k is the mark for kick k, so a kick
    // number indexes the list directly. Inserting another item in front would shift every mark.
    std::vector<GameObject*> items;
    auto& goals = ui::CreateImage(row, "Goals", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {80, 64}}, flag);
    MakeText(goals, "Text", ui::Fill(), "0", 44).bold = true;
    items.push_back(&goals);
    for (int k = 1; k <= kShootOutKicks; ++k) {
        // Marks are 50 wide and 70 apart: kick 1 starts at 110, clear of the goal box that ends at
        // 90, and kick 2 at 180. They begin white with zero alpha, so a kick not yet taken shows
        // nothing.
        auto& mark = ui::CreateImage(row, "Mark_" + std::to_string(k), {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40 + 70.0f * static_cast<float>(k), 0}, {50, 50}},
                                     ui::Color{1, 1, 1, 0});
        items.push_back(&mark);
    }
    return items;
}

Soccer_PenaltyViewManager& BuildPenaltyPanel(GameObject& canvas, const Soccer_PitchView& pitch) {
    auto& panel = ui::MakePassThroughPanel(canvas, "Panel_Penalty");
    auto& penalty = panel.AddComponent<Soccer_PenaltyViewManager>();
    penalty.ResultItemList_A = PenaltyRow(panel, "Row_A", -1, pitch.AvaliableFlags[0]);
    penalty.ResultItemList_B = PenaltyRow(panel, "Row_B", 1, pitch.AvaliableFlags[1]);
    auto& keeper = ui::CreateImage(panel, "Panel_GoalKeeper", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 130}, {640, 60}}, ui::Color{0, 0, 0, 0.6f});
    MakeText(keeper, "Text", ui::Fill(), "Drag your keeper along the goal, then confirm", 28);
    penalty.Panel_GoalKeeper = &keeper;
    // Both confirm buttons occupy the same spot and run the same handler, so at most one should be
    // active at a time. Both start inactive.
    for (auto [name, field] : {std::pair{"BTN_Confirm_A", &penalty.BTN_Confirm_A}, std::pair{"BTN_Confirm_B", &penalty.BTN_Confirm_B}}) {
        auto& b = ui::CreateButton(panel, name, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 20}, {300, 90}}, "CONFIRM");
        b.GetComponent<ui::Button>()->onClick.AddListener(ui::OwnedBy(penalty), [&penalty] { penalty.Set_GoalKeeper_Pos(); });
        b.SetActive(false);
        *field = b.GetComponent<ui::Button>();
    }
    // The attacker's notice has exactly the same box as the keeper's instruction. They are
    // alternatives, one for each role in a kick, and both start hidden.
    auto& attacker = ui::CreateImage(panel, "TXT_Attacker", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 130}, {640, 60}}, ui::Color{0, 0, 0, 0.6f});
    MakeText(attacker, "Text", ui::Fill(), "The keeper takes position...", 28);
    attacker.SetActive(false);
    penalty.TXT_Attacker = &attacker;
    keeper.SetActive(false);
    panel.SetActive(false);
    return penalty;
}

GameObject& ResultPanel(GameObject& canvas, const char* name, const char* title, Soccer_GameRealTimeManager& rt, InGameFrame& frame) {
    auto& panel = Panel(canvas, name, 900, 560, false);
    Title(panel, title, 160, 90);
    // The mode is read when the button is pressed, not when the panel is built. An online match
    // leaves through the real-time manager with true, where LEAVE passes false, while a practice
    // match restarts through the shared frame.
    Button(panel, "BTN_PlayAgain", "PLAY AGAIN", ui::Centre(320, 100, -190, -170), [&rt, &frame] {
        if (Global::IsMultiMode) rt.ExitGame(true);
        else frame.PlayPracticeAgain();
    }, rt);
    Button(panel, "BTN_Leave", "LEAVE", ui::Centre(320, 100, 190, -170), [&rt] { rt.ExitGame(false); }, rt);
    return panel;
}

}  // namespace

void BuildSoccerGame(const AppConfig&) {
    auto& root = GameObject::Create("Soccer_Table");
    auto& match = root.AddComponent<Soccer_GameManager>();
    auto& pitch = root.AddComponent<Soccer_PitchView>();

    auto& canvas = ui::CreateCanvas("Canvas_GamePlay", ui::kLandscape, 0);
    pitch.canvas = canvas.GetComponent<ui::Canvas>();
    // Creation order is also drawing order within the canvas, so the disc targets lie lowest and
    // the bar, banner and penalty panel come over them.
    BuildDiscTargets(canvas, pitch);
    auto& top = BuildBar(canvas, pitch);
    GameObject& banner = BuildBanner(canvas);
    auto& penalty = BuildPenaltyPanel(canvas, pitch);

    auto& rtObject = GameObject::Create("RT_Manager");
    auto& rt = rtObject.AddComponent<Soccer_GameRealTimeManager>();

    InGameFrameOptions options;
    options.gamePlay = &canvas;
    InGameFrame& frame = BuildInGameFrame(options);
    top.frame = &frame;

    auto& results = ui::CreateCanvas("Canvas_Result", ui::kLandscape, 20);
    auto& winLose = results.AddComponent<Soccer_GameViewManager_WinLose>();
    // The order matters: the win clip is first and the lose clip second.
    winLose.AudioClipList = {engine::audio::AudioClips::Get("soccer_win", 2), engine::audio::AudioClips::Get("soccer_lose", 2)};
    winLose.Panel_WIN = &ResultPanel(results, "Panel_WIN", "YOU WIN", rt, frame);
    winLose.Panel_LOSE = &ResultPanel(results, "Panel_LOSE", "YOU LOSE", rt, frame);
    auto& round = Panel(results, "Panel_UpdateTournament", 900, 560, false);
    Title(round, "CUP", 180, 60);
    // The two round captions share one position, so they are alternatives and would overlap if
    // both were shown.
    Title(round, "ROUND WON", 0, 90);
    Title(round, "ROUND LOST", 0, 90);

    // The callbacks look up playerItem_My and playerItem_Opponent on each call, because this
    // builder only knows sides A and B. Until the bar has assigned them, a score update is dropped
    // by the null checks. The captured references name objects in the scene, not locals of this
    // function, so they remain usable after it returns.
    match.views.SetScore = [&top](int my, int opponent) {
        if (top.playerItem_My && top.playerItem_My->TXT_Score) top.playerItem_My->TXT_Score->text = std::to_string(my);
        if (top.playerItem_Opponent && top.playerItem_Opponent->TXT_Score) top.playerItem_Opponent->TXT_Score->text = std::to_string(opponent);
    };
    match.views.SetTurnBars = [&top](float my, float opponent) {
        if (top.playerItem_My && top.playerItem_My->IMG_Timer) top.playerItem_My->IMG_Timer->fillAmount = my;
        if (top.playerItem_Opponent && top.playerItem_Opponent->IMG_Timer) top.playerItem_Opponent->IMG_Timer->fillAmount = opponent;
    };
    match.views.SetClock = [&top](const std::string& clock) {
        if (top.TXT_Timer) top.TXT_Timer->text = clock;
    };
    match.views.Show_GameStatus = [&banner](int index) { ShowBanner(banner, index); };
    // The clip is fetched by name at each call, and without a sound manager the effect is simply
    // skipped.
    match.views.PlaySfx = [](const std::string& clip) {
        if (CommonSoundManager::Instance) CommonSoundManager::Instance->Play_Effect({engine::audio::AudioClips::Get(clip)}, false);
    };
    match.views.Hide_Loading = [&frame] { frame.Hide_Loading(); };
    match.views.Penalty_Format = [&penalty] { penalty.Format_Components(); };
    match.views.Penalty_SetTurn = [&penalty] { penalty.Set_Turn(); };
    // This is the counterpart of the confirm button: the button calls Set_GoalKeeper_Pos, and the
    // match calls back here once the keeper is placed.
    match.views.Penalty_KeeperPlaced = [&penalty] { penalty.Get_GoalKepper_Pos(); };
    match.views.Send_GameFinish = [&rt](bool isMine) { rt.Send_GameFinish(isMine); };
    // These hooks are installed without looking at the game mode, so this builder leaves it to the
    // match manager when to send.
    match.onlineHooks.Send_IndicatorInfo = [&rt](int unit, Vec3 pointer) { rt.Send_IndicatorInfo(unit, pointer); };
    match.onlineHooks.Send_Pos_Vel_Ang = [&rt](const wire::Snapshot& snapshot) { rt.Send_Pos_Vel_Ang(snapshot); };
    match.onlineHooks.Send_StopMovement = [&rt] { rt.Send_StopMovement(); };
    match.onlineHooks.Send_GoalKeeperPos = [&rt](float y) { rt.Send_GoalKeeperPos(y); };
    // The hook takes no argument, so a turn change coming from the match reaches the real-time
    // manager with false.
    match.onlineHooks.Send_NextTurn = [&rt] { rt.Send_NextTurn(false); };
}

}  // namespace app::scenes
