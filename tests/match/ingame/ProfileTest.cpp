// The player profile: the public record's total winnings, the add-friend button by the
// friend list and the mode, one request per tap, and refills.
#include "platform/engine/ui/Selectable.h"
#include "tests/match/ingame/FrameFixture.h"

namespace {

using protocol::Json;
constexpr const char* kProfile = "Canvas_InGame/Layer_OverLayers/Panel_Profile";

class ProfileTest : public FrameTest {
protected:
    // The default scripts describe a player with no winnings and a friend list of P-2 and P-9. P-2
    // is therefore a friend in these tests and P-3 is not. The final wait makes sure the backend
    // can take requests before a profile is opened.
    void SetUp() override {
        FrameTest::SetUp();
        Global::IsMultiMode = true;
        fx.Script("LOAD_DATA_PLAYER", Winnings(0));
        fx.Script("PLAYER_FRIEND_LOAD", Json{{"scriptData", {{"RESULT", {{{"PlayerID", "P-2"}}, {{"PlayerID", "P-9"}}}}}}});
        fx.Script("PLAYER_FRIEND_ADD", Json{{"scriptData", Json::object()}});
        Enter();
        ASSERT_TRUE(fx.WaitAvailable());
    }
    void TearDown() override {
        FrameTest::TearDown();
        Global::IsMultiMode = false;
    }
    static Json Winnings(long long total) {
        return Json{{"scriptData", {{"PlayerData", {{"PlayerID", "P-2"}, {"NickName", "Bola"}, {"TotalWinning", total}}}}}};
    }
    // Requests add up over a whole test, so the argument is the total of friend list loads so far,
    // not the number since the last profile. The five steps after it give the reply time to reach
    // the buttons; the comma expression then makes the result true.
    bool Loaded(std::size_t friendLoads) {
        return fx.StepUntil([&] { return fx.RequestsFor("PLAYER_FRIEND_LOAD").size() >= friendLoads; }) &&
               (fx.Step(5), true);
    }
    static engine::ui::Button& Add() { return Get<engine::ui::Button>(std::string(kProfile) + "/BTN_AddFriend"); }
    static engine::ui::Button& Report() { return Get<engine::ui::Button>(std::string(kProfile) + "/BTN_Report"); }
    static std::string Winning() { return Text(std::string(kProfile) + "/TXT_TotalWinning"); }
};

// Three profiles are opened in a row on the same panel, so each part also checks what is left over
// from the one before.
TEST_F(ProfileTest, AFriendOpensWithAddEnabledUntilTheFriendListArrives) {
    frame->Show_Profile({}, "P-2", "Bola");
    EXPECT_EQ(Text(std::string(kProfile) + "/TXT_Name"), "Bola");
    // The friend list has not arrived yet, so the button cannot know that P-2 is a friend and
    // starts enabled.
    EXPECT_TRUE(Add().interactable);
    ASSERT_TRUE(Loaded(1));
    EXPECT_EQ(fx.RequestsFor("LOAD_DATA_PLAYER").back()["attributes"]["Player_ID"], "P-2");
    EXPECT_EQ(Winning(), "TotalWinnings:\n₦0");
    EXPECT_FALSE(Add().interactable);
    EXPECT_TRUE(Report().interactable);

    fx.Script("LOAD_DATA_PLAYER", Winnings(125000));
    frame->Show_Profile({}, "P-3", "Tayo");
    // The button was disabled for P-2 a moment ago; opening another profile has to enable it again
    // before any reply comes.
    EXPECT_TRUE(Add().interactable) << "refilled for another player";
    ASSERT_TRUE(Loaded(2));
    EXPECT_EQ(Winning(), "TotalWinnings:\n₦125000");
    EXPECT_TRUE(Add().interactable);

    // The record fails this time. The friend list is still requested, and the winnings text keeps
    // the amount of the previous player.
    fx.Script("LOAD_DATA_PLAYER", Json{{"error", {{"Player_ID", "UNKNOWN"}}}});
    frame->Show_Profile({}, "P-4", "Femi");
    ASSERT_TRUE(Loaded(3)) << "an error still loads the friend list";
    EXPECT_EQ(Winning(), "TotalWinnings:\n₦125000") << "kept after an error";
}

// BOT_1 is not in the scripted friend list, so it is the practice mode and not a friendship that
// disables the add button here.
TEST_F(ProfileTest, InPracticeBothButtonsEndUpDisabled) {
    Global::IsMultiMode = false;
    frame->Show_Profile({}, "BOT_1", "Kunle");
    ASSERT_TRUE(Loaded(1));
    EXPECT_FALSE(Add().interactable);
    EXPECT_FALSE(Report().interactable);
}

TEST_F(ProfileTest, TappingAddTwiceSendsOneRequest) {
    frame->Show_Profile({}, "P-3", "Tayo");
    ASSERT_TRUE(Loaded(1));
    const std::string add = std::string(kProfile) + "/BTN_AddFriend";
    EXPECT_TRUE(Click(add));
    // The button is disabled by the tap itself, before any reply, and this is what stops the
    // second tap.
    EXPECT_FALSE(Add().interactable);
    // The result is not checked, because a tap on a disabled button may be refused.
    Click(add);
    ASSERT_TRUE(fx.StepUntil([&] { return !fx.RequestsFor("PLAYER_FRIEND_ADD").empty(); }));
    // A second request would need some frames to show up, so ten more pass before the requests are
    // counted.
    fx.Step(10);
    const auto adds = fx.RequestsFor("PLAYER_FRIEND_ADD");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0]["attributes"]["FriendID"], "P-3");
}

}  // namespace
