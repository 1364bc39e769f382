/*
 * Checks how a Data record reads JSON fields through its typed getters. Text, record and list
 * getters answer an absent or wrongly typed field with nullopt, while number and flag getters
 * throw MalformedData. Three tests read the same sample object from Record(); the last one builds
 * its own values to see what a non-object and an empty record turn into.
 */
#include "platform/backend/Data.h"

#include <gtest/gtest.h>

namespace backend {
namespace {

Data Record() {
    return Data(protocol::Json::parse(R"({
        "NickName": "Ada", "Empty": null, "KZCoins": 1500, "Ratio": 2.75, "Negative": -3.9,
        "Big": 3000000000, "Huge": 1e300, "FirstLogin": true, "Text5": "5",
        "PlayerData": {"PlayerID": "p1"}, "Players": [{"id": "a"}, {"id": "b"}],
        "Names": ["x", "y"], "Mixed": ["x", 1], "Amounts": [1, 2.5]
    })"));
}

TEST(Data, TextsAreOptional) {
    const Data data = Record();
    EXPECT_EQ(data.GetString("NickName"), "Ada");
    EXPECT_EQ(data.GetString("Missing"), std::nullopt);
    EXPECT_EQ(data.GetString("Empty"), std::nullopt);
    EXPECT_EQ(data.GetString("KZCoins"), std::nullopt) << "a number is not a text";
    EXPECT_FALSE(data.Has("Empty"));
    EXPECT_TRUE(data.Has("NickName"));
}

TEST(Data, NumbersAndFlagsAreRequired) {
    const Data data = Record();
    EXPECT_EQ(data.GetInt("KZCoins"), 1500);
    EXPECT_EQ(data.GetNumber("Ratio"), 2.75);
    // A fraction is accepted and dropped: 2.75 reads as 2, and -3.9 below as -3, where rounding
    // down would give -4.
    EXPECT_EQ(data.GetInt("Ratio"), 2);
    EXPECT_EQ(data.GetInt("Negative"), -3) << "truncated toward zero";
    EXPECT_EQ(data.GetLong("Big"), 3000000000);
    EXPECT_TRUE(data.GetBoolean("FirstLogin"));
    // Five ways of holding no number: absent, null, digits kept as text, plain text and a flag.
    // None is converted, so "5" throws instead of reading as 5.
    for (const char* key : {"Missing", "Empty", "Text5", "NickName", "FirstLogin"}) {
        EXPECT_THROW(data.GetNumber(key), MalformedData) << key;
        EXPECT_THROW(data.GetInt(key), MalformedData) << key;
    }
    // 3000000000 is above the 32-bit maximum of 2147483647 but fits 64 bits, so the same field
    // passes GetLong and fails here.
    EXPECT_THROW(data.GetInt("Big"), MalformedData) << "beyond 32 bits";
    EXPECT_THROW(data.GetLong("Huge"), MalformedData) << "beyond 64 bits";
    EXPECT_THROW(data.GetBoolean("KZCoins"), MalformedData);
    EXPECT_THROW(data.GetBoolean("Missing"), MalformedData);
}

TEST(Data, RecordsAndLists) {
    const Data data = Record();
    EXPECT_EQ(data.GetData("PlayerData")->GetString("PlayerID"), "p1");
    EXPECT_EQ(data.GetData("NickName"), std::nullopt);
    auto players = data.GetDataList("Players");
    ASSERT_TRUE(players);
    ASSERT_EQ(players->size(), 2u);
    EXPECT_EQ((*players)[1].GetString("id"), "b");
    EXPECT_EQ(data.GetStringList("Names"), (std::vector<std::string>{"x", "y"}));
    // One element of another type voids the whole list; the "x" is not returned alone.
    EXPECT_EQ(data.GetStringList("Mixed"), std::nullopt);
    EXPECT_EQ(data.GetNumberList("Amounts"), (std::vector<double>{1, 2.5}));
    EXPECT_EQ(data.GetDataList("Missing"), std::nullopt);
}

TEST(Data, AnythingButAnObjectIsAnEmptyRecord) {
    EXPECT_TRUE(Data(protocol::Json::array({1})).IsEmpty());
    EXPECT_EQ(Data().ToJson(), "{}");
    // Keys keep the order they were given in; sorting would put "a" first.
    EXPECT_EQ(Data(protocol::Json{{"b", 1}, {"a", 2}}).ToJson(), R"({"b":1,"a":2})");
}

}  // namespace
}  // namespace backend
