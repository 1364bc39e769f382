// The chat and emoji panels, received lines shown safely, the bubble's cycle, the menu's
// switches and the leave confirmation.
#include "core/CommonSoundManager.h"
#include "match/ingame/ChatLine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ui/InputField.h"
#include "tests/match/ingame/FrameFixture.h"

namespace {

namespace ui = engine::ui;
constexpr const char* kChat = "Canvas_InGame/Layer_Sliders/Panel_ChatNormal";
constexpr const char* kLines = "Canvas_InGame/Layer_Sliders/Panel_ChatNormal/Scroll_Templete/Panel_Content_Templete";
constexpr const char* kMenu = "Canvas_InGame/Layer_Sliders/PANEL_MENU";

using ChatTest = FrameTest;

// The list is replaced after the panel has opened, yet the count stays three and the second button
// still reads "Abeg". The buttons are therefore filled once, from the list as it stands when the
// panel appears, and later changes to the global do not reach an open panel.
TEST_F(ChatTest, TemplateButtonsFollowTheListAsTheChatPanelFirstAppears) {
    Global::TempleteChatItems = {"How Far", "Abeg", "Osheyyy!!"};
    Enter();
    frame->Show_ChatNormal();
    // The panels take half a second to slide in, so 0.6 s leaves this one at rest before it is
    // read and tapped.
    Seconds(0.6);
    Global::TempleteChatItems = {"not shown"};
    auto* lines = engine::ui::harness::FindByPath(kLines);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->childCount(), 3u);
    EXPECT_EQ(lines->GetChild(1)->GetChild(0)->GetComponent<ui::Text>()->text, "Abeg");
    ASSERT_TRUE(ui::harness::Click(*lines->GetChild(1)));
    EXPECT_EQ(sent, (std::vector<std::string>{"Abeg"}));
}

// Empty means a length of zero and nothing else. Three spaces are sent as they are, so any
// trimming added to the send path would break this test.
TEST_F(ChatTest, TheFreeTextIsSentAsTypedUnlessEmpty) {
    Enter();
    frame->Show_ChatNormal();
    Seconds(0.6);
    const std::string field = std::string(kChat) + "/TXT_Input_Message", send = std::string(kChat) + "/BTN_Send";
    ASSERT_TRUE(Click(send));
    EXPECT_TRUE(sent.empty()) << "an empty line is not sent";
    // A refused send does not close the panel, so the player can go on typing.
    EXPECT_TRUE(Shown(kChat));
    for (const char* typed : {"   ", "Guy Play Fast"}) {
        ASSERT_TRUE(ui::harness::Type(field, typed, false));
        ASSERT_TRUE(Click(send));
        // The field is cleared after a send, so the second round starts from an empty field and
        // the two lines cannot run together.
        EXPECT_EQ(Get<ui::InputField>(field).text(), "");
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"   ", "Guy Play Fast"}));
}

// The button index goes straight into the text: BTN_Emoji_3 sends "<sprite=3>". In the cases that
// do not reach a game the taps still succeed, and only the hook stays silent.
TEST_F(ChatTest, EmojiButtonsSendTheirIndexAndOnlyAGameReceivesLines) {
    struct Case {
        GAME_NAME game;
        bool reaches;
    } cases[] = {{GAME_NAME::WHOT, true}, {GAME_NAME::SOCCER, true}, {GAME_NAME::DRAUGHTS, false}, {GAME_NAME::NONE, false}};
    Enter();
    frame->Show_ChatEmoji();
    Seconds(0.6);
    const std::string emoji = "Canvas_InGame/Layer_Sliders/Panel_ChatEmoji/Panel_Content_Emoji/BTN_Emoji_";
    for (const Case& c : cases) {
        // The game changes while the panel stays open, so the decision whether a line goes out has
        // to be taken at each tap, not when the frame is built.
        Global::GameName = c.game;
        sent.clear();
        ASSERT_TRUE(Click(emoji + "0"));
        ASSERT_TRUE(Click(emoji + "3"));
        const std::vector<std::string> expected = {"<sprite=0>", "<sprite=3>"};
        EXPECT_EQ(sent, c.reaches ? expected : std::vector<std::string>{}) << static_cast<int>(c.game);
    }
}

// The one line splits into three runs: the literal colour and size tags with the x between them,
// the emoji 3, and the rest. The sprite 99 is no emoji of the set, so it stays plain text and
// joins the run with the bold tags instead of making a run of its own.
TEST(ChatLineTest, AnotherPlayersMarkupShowsLiterallyButTheEmojiSetStays) {
    engine::testing::Harness h;
    auto& label = *ui::CreateText(engine::GameObject::Create("Bubble"), "TXT", ui::Centre(400, 100)).GetComponent<ui::Text>();
    ingame::ShowChatLine(label, "<color=red><size=200>x</size></color><sprite=3><b>y</b><sprite=99>");
    const auto& runs = label.Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "<color=red><size=200>x</size></color>");
    // Showing the tags is only half of the rule; they must also have no effect, so the run carries
    // no colour, size or weight.
    EXPECT_FALSE(runs[0].color || runs[0].size || runs[0].bold);
    EXPECT_EQ(runs[1].sprite, 3);
    EXPECT_EQ(runs[2].text, "<b>y</b><sprite=99>") << "beyond the emoji set";
    EXPECT_FALSE(runs[2].bold);
}

// The checks fix a cycle of about six seconds. At 0.25 s the bubble is half visible, at 3 s it is
// fully opaque, at 5.75 s it is half visible again and by 6.05 s it is gone.
TEST(ChatLineTest, ABubbleFadesInHoldsAndFadesOutAndANewLineRestartsIt) {
    engine::testing::Harness h;
    auto& bubble = engine::GameObject::Create("Bubble");
    ui::Place(bubble, ui::Centre(300, 120));
    auto& item = bubble.AddComponent<Game_ChatItem>();
    item.Canvas_Group = &bubble.AddComponent<ui::CanvasGroup>();
    auto& label = ui::CreateText(bubble, "TXTPRO", ui::Fill());
    item.TXTPRO = label.GetComponent<ui::Text>();
    item.SetProperties("Abeg");
    EXPECT_EQ(item.TXTPRO->fontSize, 13);
    h.StepSeconds(0.25);
    EXPECT_NEAR(item.Canvas_Group->alpha, 0.5f, 0.05f);
    h.StepSeconds(2.75);
    EXPECT_FLOAT_EQ(item.Canvas_Group->alpha, 1);
    // This second line arrives 3 s into the first cycle. If it did not restart the timer, the
    // bubble would already be gone at the next check, 8.75 s after the first line.
    item.SetProperties("Pele <sprite=2>");
    EXPECT_EQ(item.TXTPRO->fontSize, 50) << "a line with an emoji is drawn at the emoji size";
    h.StepSeconds(5.75);
    EXPECT_NEAR(item.Canvas_Group->alpha, 0.5f, 0.05f) << "a full new cycle";
    h.StepSeconds(0.3);
    // At the end the timer flag is cleared, the group is fully transparent and the label object is
    // switched off, so all three have to be set up again by the next SetProperties.
    EXPECT_FALSE(item.isTimer);
    EXPECT_EQ(item.Canvas_Group->alpha, 0);
    EXPECT_FALSE(label.activeSelf());
}

using MenuTest = FrameTest;

// Each tap has to change the global, the saved preference and the on/off picture or the music
// source together. Sound effects are on and game music is off when the test begins.
TEST_F(MenuTest, SwitchesChangeGlobalAreSavedAndDriveTheMusic) {
    Enter();
    frame->Show_Menu();
    Seconds(0.6);
    auto& sound = *CommonSoundManager::Instance;
    EXPECT_FALSE(sound.audio_BackGround->isPlaying()) << "game music starts off";
    const std::string menu = kMenu;
    ASSERT_TRUE(Click(menu + "/BTN_Sound"));
    EXPECT_FALSE(Global::IsSoundEffect);
    // The default of -1 tells a saved 0 from a preference that was not written at all.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SET_SOUND", -1), 0);
    EXPECT_TRUE(Shown(menu + "/BTN_Sound/IMG_Off_Sound"));
    EXPECT_FALSE(Shown(menu + "/BTN_Sound/IMG_On_Sound"));
    // This tap also puts sound effects back on for later tests, since the fixture's TearDown
    // resets IsMusic_Game but not IsSoundEffect.
    ASSERT_TRUE(Click(menu + "/BTN_Sound"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SET_SOUND", -1), 1);

    ASSERT_TRUE(Click(menu + "/BTN_Music"));
    EXPECT_TRUE(Global::IsMusic_Game);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SET_MUSIC", -1), 1);
    EXPECT_TRUE(sound.audio_BackGround->isPlaying());
    ASSERT_TRUE(Click(menu + "/BTN_Music"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SET_MUSIC", -1), 0);
    EXPECT_FALSE(sound.audio_BackGround->isPlaying());
}

// BTN_Leave only opens the question; the ExitGame hook is not called until BTN_YES, and then with
// false, meaning no further game is asked for.
TEST_F(MenuTest, LeavingAsksFirstYesLeavesThroughTheGameNoHidesTheWholeLayer) {
    Enter();
    const std::string leave = "Canvas_InGame/Layer_Sliders/Panel_LeaveGame";
    frame->Show_Menu();
    Seconds(0.6);
    ASSERT_TRUE(Click(std::string(kMenu) + "/BTN_Leave"));
    EXPECT_TRUE(Shown(leave));
    EXPECT_TRUE(exits.empty());
    ASSERT_TRUE(Click(leave + "/BTN_YES"));
    EXPECT_EQ(exits, (std::vector<bool>{false}));
    // The hook here just records the call, so the panel is still open after YES and NO can be
    // tapped in the same run.
    ASSERT_TRUE(Click(leave + "/BTN_NO"));
    EXPECT_FALSE(Shown(leave));
    EXPECT_FALSE(Shown("Canvas_InGame/Layer_Sliders")) << "menu included";
    // Declining must not add a second exit to the one YES recorded.
    EXPECT_EQ(exits.size(), 1u);
}

}  // namespace
