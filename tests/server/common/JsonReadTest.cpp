/*
 * Checks that the JSON field readers return a value only when it has the expected type and fits
 * the limit, and nullopt in each other case tried here, without throwing.
 */
#include "server/common/JsonRead.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(JsonRead, IntFieldTakesOnlyIntegersOfTheSignedRange) {
    const Json request = Json::parse(R"({"max": 9223372036854775807, "min": -9223372036854775808,
        "wraps": 18446744073709551615, "above": 9223372036854775808, "fraction": 2.5, "text": "5"})");
    EXPECT_EQ(IntField(request, "max"), INT64_MAX);
    EXPECT_EQ(IntField(request, "min"), INT64_MIN);
    // 18446744073709551615 is 2^64 - 1, whose bits would read as -1 in a signed 64-bit integer; it
    // must be refused, not wrapped.
    for (const char* key : {"wraps", "above", "fraction", "text", "missing"}) {
        EXPECT_EQ(IntField(request, key), std::nullopt) << key;
    }
}

TEST(JsonRead, TextFieldRefusesOtherTypesAndOversizedTexts) {
    const Json request{{"name", "Ada"}, {"number", 5}};
    EXPECT_EQ(TextField(request, "name", 3), "Ada");
    EXPECT_EQ(TextField(request, "name", 2), std::nullopt);
    EXPECT_EQ(TextField(request, "number"), std::nullopt);
    // A request that is no JSON object counts as lacking the field.
    EXPECT_EQ(TextField(Json::array(), "name"), std::nullopt);
}

}  // namespace
}  // namespace server
