/*
 * Drives a push client by hand and checks that nothing reaches a listener until Poll runs.
 * Dependency results, tokens and messages wait inside the client, and Poll delivers them on the
 * calling thread. That is why the tests can collect them in plain locals captured by reference,
 * and why each test checks once before Poll and once after.
 */
#include "platform/push/Client.h"

#include <thread>

#include <gtest/gtest.h>

namespace {

using push::Client;
using push::DependencyStatus;

TEST(PushClient, CallbacksWaitForPollAndTokenFollowsDeviceId) {
    Client client("device-a");
    std::vector<DependencyStatus> results;
    std::vector<std::string> tokens;
    client.CheckAndFixDependenciesAsync([&](DependencyStatus s) { results.push_back(s); });
    auto sub = client.TokenReceived().Add([&](const std::string& t) { tokens.push_back(t); });
    client.SetTokenRegistrationOnInitEnabled(true);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(tokens.empty());

    client.Poll();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], DependencyStatus::Available);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].size(), 32u);
    // A second client with the same id must give the same token, so the token depends on the
    // device id and not on chance or on the instance.
    EXPECT_EQ(tokens[0], Client("device-a").Token());
    EXPECT_NE(tokens[0], Client("device-b").Token());

    client.Poll();  // raised once, then again only on a change
    EXPECT_EQ(tokens.size(), 1u);
    client.RefreshToken("fresh");
    client.Poll();
    EXPECT_EQ(tokens.back(), "fresh");
}

TEST(PushClient, NoTokenWithoutAutomaticRegistration) {
    Client client("device-a");
    int tokens = 0;
    auto sub = client.TokenReceived().Add([&](const std::string&) { ++tokens; });
    // Registration was not enabled here, so even an explicitly refreshed token stays unannounced.
    client.RefreshToken("t");
    client.Poll();
    EXPECT_EQ(tokens, 0);
    client.SetDependencyStatus(DependencyStatus::UnavailableMissing);
    // Starts at a different value from the expected one, so a callback that never runs fails the
    // test.
    DependencyStatus seen = DependencyStatus::Available;
    client.CheckAndFixDependenciesAsync([&](DependencyStatus s) { seen = s; });
    client.Poll();
    EXPECT_EQ(seen, DependencyStatus::UnavailableMissing);
}

TEST(PushClient, MessagesFromAnotherThreadArriveOnPollInOrder) {
    Client client("d");
    std::vector<std::string> senders;
    auto sub = client.MessageReceived().Add([&](const push::Message& m) { senders.push_back(m.from); });
    std::thread transport([&] {
        client.Deliver({"one", push::Notification{"T", "B"}});
        client.Deliver({"two", std::nullopt});
    });
    // The join comes before senders is read: both messages are then queued, and still none has
    // been delivered.
    transport.join();
    EXPECT_TRUE(senders.empty());
    client.Poll();
    EXPECT_EQ(senders, (std::vector<std::string>{"one", "two"}));
    sub.Cancel();
    client.Deliver({"three", std::nullopt});
    client.Poll();
    EXPECT_EQ(senders.size(), 2u);
}

TEST(PushClient, TopicsAndLaunchIntentAreRecorded) {
    Client client("d");
    client.Subscribe("/topics/news");
    client.Subscribe("/topics/news");
    EXPECT_EQ(client.Topics(), (std::set<std::string>{"/topics/news"}));
    // An extra that was not set reads as empty text.
    EXPECT_EQ(client.GetLaunchIntent().GetStringExtra("title"), "");
    client.SetLaunchIntent({{{"title", "Hi"}, {"body", "There"}}});
    EXPECT_EQ(client.GetLaunchIntent().GetStringExtra("title"), "Hi");
    EXPECT_EQ(client.GetLaunchIntent().GetStringExtra("body"), "There");
}

}  // namespace
