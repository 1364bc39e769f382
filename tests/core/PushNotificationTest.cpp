/*
 * Checks push messages from the client to the message panel, and the list of short notifications
 * that fade in and out. A message delivered to the push client passes through PushManager to the
 * panel on the shared canvas, while list items go straight to the scene's NotificationManager. The
 * fixture registers and enters a scene holding the push objects, but the client still needs a
 * frame or two before it has a token and a topic. PushManager outlives a scene change; the list
 * goes with its scene.
 */
#include <gtest/gtest.h>

#include "core/Backend_Manager.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "core/NotificationList.h"
#include "core/NotificationListObjects.h"
#include "core/PushManager.h"
#include "platform/engine/Device.h"
#include "platform/engine/Time.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/support/ShellFixture.h"

namespace {

using shell::testing::ShellFixture;
namespace ui = engine::ui;

class PushTest : public ::testing::Test {
protected:
    PushTest() : f({{"TEST_Push", [] { AddPushObjects(); }}}) {
        // Global outlives the fixture, so a token left by an earlier test is cleared before the
        // scene starts the push manager.
        Global::PUSH_TOKEN = "";
        f.Enter("TEST_Push");
    }
    ~PushTest() override {
        // Reset here and not in the test that slows the clock, so it also happens when a failed
        // assertion ends that test early.
        engine::Time::SetTimeScale(1);
        Global::PUSH_TOKEN = "";
    }

    push::Client& Client() { return *PushManager::Instance->PushClient(); }
    MessageUIManager& Panel() {
        return *CommonCanvasManager::Instance->Panel_Message->GetComponent<MessageUIManager>();
    }
    bool PanelShown() { return CommonCanvasManager::Instance->Panel_Message->activeSelf(); }
    // Delivers one message and steps a frame, so the caller can check the panel straight away. A
    // message that carries only data is passed with nullopt.
    void Receive(std::string from, std::optional<push::Notification> notification) {
        Client().Deliver({std::move(from), std::move(notification)});
        f.Step();
    }

    ShellFixture f;
};

TEST_F(PushTest, StartsWithTheDeviceIdThenTokenAndNewsTopic) {
    EXPECT_EQ(Global::UserDeviceID, engine::testing::Harness::kDeviceId);
    EXPECT_TRUE(Client().Topics().empty());  // nothing before the first frame's check
    // Two frames are enough for the check to pass and for the token and the topic to arrive.
    f.Step(2);
    EXPECT_EQ(Client().Topics(), (std::set<std::string>{"/topics/news"}));
    EXPECT_TRUE(Client().TokenRegistrationOnInitEnabled());
    ASSERT_FALSE(Global::PUSH_TOKEN.empty());
    EXPECT_EQ(Global::PUSH_TOKEN, Client().Token());

    // A refreshed token must replace the stored one, because PushRegister reads it later: the
    // request below carries the second token, not the first.
    Client().RefreshToken("second-token");
    f.Step();
    EXPECT_EQ(Global::PUSH_TOKEN, "second-token");

    // The stored token is what the backend registration carries.
    ASSERT_TRUE(f.WaitAvailable());
    Backend_Manager::Instance->PushRegister();
    ASSERT_TRUE(f.StepUntil([&] { return !f.RequestsFor("PushRegistrationRequest").empty(); }));
    const auto request = f.RequestsFor("PushRegistrationRequest").front();
    EXPECT_EQ(request["pushId"], "second-token");
    EXPECT_EQ(request["deviceOS"], "");
}

TEST_F(PushTest, LaterCopyDestroysItselfAndLeavesIdAndToken) {
    f.Step(2);
    const std::string token = Global::PUSH_TOKEN;
    PushManager* first = PushManager::Instance.get();
    // A different ID makes the check meaningful: if the copy ran its start-up before giving way,
    // UserDeviceID would change to this one.
    engine::Device::SetUniqueIdentifierOverride(std::string("another-device"));
    engine::GameObject::Create("PushManager").AddComponent<PushManager>();
    f.Step(2);
    EXPECT_EQ(PushManager::Instance.get(), first);
    EXPECT_EQ(Global::UserDeviceID, engine::testing::Harness::kDeviceId);
    EXPECT_EQ(Global::PUSH_TOKEN, token);
    f.Enter("TEST_Lobby");  // survives a scene change
    EXPECT_EQ(PushManager::Instance.get(), first);
}

TEST_F(PushTest, MissingPrerequisitesMeanNoTokenTopicOrPanel) {
    // Set before any frame is stepped, since the check runs on the first. Three frames are more
    // than a successful start needs, so an empty token is not merely a late one.
    Client().SetDependencyStatus(push::DependencyStatus::UnavailableMissing);
    f.Step(3);
    Receive("news", push::Notification{"Title", "Body"});
    EXPECT_EQ(Global::PUSH_TOKEN, "");
    EXPECT_TRUE(Client().Topics().empty());
    EXPECT_FALSE(PanelShown());
}

TEST_F(PushTest, NotificationFillsAndShowsThePanelAndTheNextReplacesIt) {
    f.Step(2);
    struct Case {
        std::optional<push::Notification> notification;
        bool shown;
        std::string title, message;
    };
    // The rows run in order on one panel, so each starts from what the last one left. The body
    // follows two newlines, and an empty body still leaves both of them.
    const Case cases[] = {
        {std::nullopt, false, "", ""},                   // data only: nothing
        {push::Notification{"Hello", "World"}, true, "Hello", "\n\nWorld"},
        {push::Notification{"Second", ""}, true, "Second", "\n\n"},  // replaces while shown
    };
    for (const Case& c : cases) {
        Receive("/topics/news", c.notification);
        EXPECT_EQ(PanelShown(), c.shown);
        EXPECT_EQ(Panel().TXT_Title->text, c.title);
        EXPECT_EQ(Panel().TXT_Message->text, c.message);
    }
    EXPECT_TRUE(ui::harness::Click(*CommonCanvasManager::Instance->Panel_Message->FindChild("BTN_Close")));
    f.Step();
    EXPECT_FALSE(PanelShown());
}

TEST_F(PushTest, LaunchIntentExtrasFillThePanel) {
    // The extras use the keys title and body and get the same layout as a delivered message. The
    // call fills the panel at once, with no frame between it and the checks.
    Client().SetLaunchIntent({{{"title", "Opened"}, {"body", "From a tap"}}});
    PushManager::Instance->LoadMessageFromPush();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Panel().TXT_Title->text, "Opened");
    EXPECT_EQ(Panel().TXT_Message->text, "\n\nFrom a tap");
    // The same call puts up a short notification, which has gone after 1.1 s.
    EXPECT_FALSE(f.Notification().empty());
    f.harness().StepSeconds(1.1);
    EXPECT_FALSE(CommonCanvasManager::Instance->Panel_Notification->activeSelf());
}

TEST_F(PushTest, MessageWithoutSharedCanvasDoesNothing) {
    // Start-up must be complete first, so that the missing canvas is what stops the message and
    // not a client that is still unready.
    f.Step(2);
    engine::Destroy(CommonCanvasManager::Instance->gameObject());
    f.Step();
    Receive("/topics/news", push::Notification{"Late", "Message"});
    PushManager::Instance->LoadMessageFromPush();
    f.Step(20);
    EXPECT_FALSE(CommonCanvasManager::Instance);
}

// ---- the notification list ----

std::vector<engine::GameObject*> Items() { return NotificationManager::Find()->Panel_Content->Children(); }

float Alpha(engine::GameObject* item) { return item->GetComponent<NotificationItem>()->canvasGroup->alpha; }

TEST_F(PushTest, ItemFadesInHoldsAndFadesOutInRealTime) {
    engine::Time::SetTimeScale(0.25f);  // as a game scene may set it
    ASSERT_NE(NotificationManager::Find(), nullptr);
    NotificationManager::Find()->Add_Item("Friend is online");
    ASSERT_EQ(Items().size(), 1u);
    engine::GameObject* item = Items()[0];
    EXPECT_EQ(item->GetComponent<NotificationItem>()->TXT_Content->text, "Friend is online");
    EXPECT_FLOAT_EQ(Alpha(item), 0);
    // The fade-in takes one second, so 30 frames give half. On the slowed clock they would be
    // 0.125 s and give an alpha near 0.125, which is how this tells real time from scaled time.
    f.Step(30);
    EXPECT_NEAR(Alpha(item), 0.5f, 0.02f);
    f.Step(60);
    EXPECT_FLOAT_EQ(Alpha(item), 1);
    // That makes 421 frames, just over 7 s. The fade-out runs from 6 s to 8 s, so alpha is about
    // 0.5 here, and at 482 frames the item is gone.
    f.Step(6 * 60 - 30 + 1);  // one second into the fade-out
    EXPECT_TRUE(item->GetComponent<NotificationItem>()->isDisappear);
    EXPECT_NEAR(Alpha(item), 0.5f, 0.02f);
    f.Step(61);
    EXPECT_TRUE(Items().empty());
}

TEST_F(PushTest, ItemsStackInOrderAndEachGoesEightSecondsAfterIt) {
    // The items start at 0, 1 and 2 s and so end at 8, 9 and 10 s. The clock stands at 3 s when
    // the loop is done.
    for (const char* line : {"one", "two", "three"}) {
        NotificationManager::Find()->Add_Item(line);
        f.harness().StepSeconds(1);
    }
    auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    auto y = [](engine::GameObject* o) { return o->GetComponent<ui::RectTransform>()->position().y; };
    // A greater y is higher up, so older items stand above newer ones.
    EXPECT_GT(y(items[0]), y(items[1]));
    EXPECT_GT(y(items[1]), y(items[2]));
    f.harness().StepSeconds(5.05);  // 8.05 s after the first
    EXPECT_EQ(Items().size(), 2u);
    EXPECT_EQ(Items()[0]->GetComponent<NotificationItem>()->TXT_Content->text, "two");
    f.harness().StepSeconds(1);
    EXPECT_EQ(Items().size(), 1u);
    f.harness().StepSeconds(1);
    EXPECT_TRUE(Items().empty());
}

TEST_F(PushTest, GapsCloseOnlyInTheSecondHalfOfTheListsSecond) {
    f.harness().StepSeconds(0.2);  // the list's counter runs from the scene's start
    NotificationManager::Find()->Add_Item("one");
    f.harness().StepSeconds(1);
    NotificationManager::Find()->Add_Item("two");
    auto y = [] { return Items().back()->GetComponent<ui::RectTransform>()->position().y; };
    const float second = y();
    // 0.2 + 1 + 7.05 is 8.25 s, and "one" ended at 8.2 s. The gap stays open at 8.25 and 8.45 s,
    // in the first half of the counter's second, and closes by 8.75 s, in the second half.
    f.harness().StepSeconds(7.05);  // "one" is gone, the counter is about 0.25
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_FLOAT_EQ(y(), second);
    f.harness().StepSeconds(0.2);
    EXPECT_FLOAT_EQ(y(), second);
    f.harness().StepSeconds(0.3);
    EXPECT_GT(y(), second);
}

TEST_F(PushTest, ListGoesWithItsSceneAndLateNotificationsAreDropped) {
    // As the script-message handler reaches it: by object and operation name.
    ASSERT_TRUE(engine::GameObject::Find("Canvas_Notification")->SendMessage("Add_Item", std::string("before")));
    ASSERT_EQ(Items().size(), 1u);
    f.Enter("TEST_Lobby");
    EXPECT_EQ(NotificationManager::Find(), nullptr);
    // An item lasts eight seconds, so ten run past the end of the one that went with its scene.
    f.Step(10 * 60);  // the gone items' clocks do nothing
    f.Enter("TEST_Push");
    ASSERT_NE(NotificationManager::Find(), nullptr);
    EXPECT_TRUE(Items().empty());
}

TEST_F(PushTest, PanelClosedBeforeItsRefreshIsLeftAlone) {
    f.Step(2);
    Receive("/topics/news", push::Notification{"T", "B"});
    // The panel is open at this point, one frame after the message. Half a second then covers work
    // still scheduled at closing, none of which may bring the panel back.
    Panel().Click_Close();
    f.harness().StepSeconds(0.5);
    EXPECT_FALSE(PanelShown());
}

}  // namespace
