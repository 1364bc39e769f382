/*
 * Checks how RTSessionInfo reads a match-found message: the connection values, the players and the
 * refusal of an incomplete message.
 */
#include <gtest/gtest.h>

#include "games/session/RTSessionInfo.h"

namespace {

using protocol::Json;

// Peer 3 is listed before peer 1 on purpose, so a list sorted by peer ID would fail the order
// checks.
Json FoundMessage() {
    return Json{{"matchId", "m-1"},
                {"host", "127.0.0.1"},
                {"port", 7352},
                {"accessToken", "tok"},
                {"participants",
                 Json::array({Json{{"id", "p-3"}, {"displayName", "Cy"}, {"peerId", 3}},
                              Json{{"id", "p-1"}, {"displayName", "Ade"}, {"peerId", 1}}})}};
}

TEST(RTSessionInfoTest, TakesTheConnectionValuesAndThePlayersInTheMessagesOrder) {
    RTSessionInfo info{backend::Data(FoundMessage())};
    EXPECT_EQ(info.GetHostURL(), "127.0.0.1");
    EXPECT_EQ(info.GetPortID(), 7352);
    EXPECT_EQ(info.GetAccessToken(), "tok");
    EXPECT_EQ(info.GetMatchID(), "m-1");
    ASSERT_EQ(info.GetPlayerList().size(), 2u);
    EXPECT_EQ(info.GetPlayerList()[0].id, "p-3");
    EXPECT_EQ(info.GetPlayerList()[0].displayName, "Cy");
    EXPECT_EQ(info.GetPlayerList()[0].peerId, 3);
    // The message says nothing about presence, so a player begins as not online.
    EXPECT_FALSE(info.GetPlayerList()[0].isOnline);
    EXPECT_EQ(info.GetPlayerList()[1].peerId, 1);
}

TEST(RTSessionInfoTest, AMessageWithoutAPortIsRefused) {
    Json message = FoundMessage();
    // Only the port is removed, so the exception can be put down to that one field.
    message.erase("port");
    EXPECT_THROW(RTSessionInfo{backend::Data(message)}, backend::MalformedData);
}

}  // namespace
